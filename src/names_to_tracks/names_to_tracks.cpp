#include "names_to_tracks/names_to_tracks.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QUrl>
#include <algorithm>

#include "accepted_names/accepted_audio.h"
#include "model/playlist.h"

namespace {

void CollectFiles(const QByteArray& dir, std::vector<QByteArray>& out) {
    DIR* d = ::opendir(dir.constData());
    if (!d) return;
    std::vector<QByteArray> found;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..") continue;
        found.push_back(dir.endsWith('/') ? dir + name : dir + '/' + name);
    }
    ::closedir(d);
    for (const QByteArray& path : found) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            CollectFiles(path, out);
        } else if (S_ISLNK(st.st_mode)) {
            if (::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(path);
        } else if (S_ISREG(st.st_mode)) {
            out.push_back(path);
        }
    }
}

}  // namespace

QByteArray LocalPathOf(const QUrl& url) {
    if (!url.isValid() || !url.isLocalFile() || !(url.host().isEmpty() || url.host() == "localhost")) return {};
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

std::vector<QByteArray> ExpandFolders(const std::vector<QByteArray>& paths) {
    std::vector<QByteArray> out;
    for (const QByteArray& path : paths) {
        struct stat st {};
        if (::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            std::vector<QByteArray> files;
            CollectFiles(path, files);
            std::sort(files.begin(), files.end());
            out.insert(out.end(), files.begin(), files.end());
        } else {
            out.push_back(path);
        }
    }
    return out;
}

TIntake AppendTracks(Playlist& list, const std::vector<QByteArray>& paths) {
    TIntake intake;
    std::vector<QByteArray> tracks;
    for (const QByteArray& path : paths) {
        const std::vector<QByteArray> files = ExpandFolders({path});
        for (const QByteArray& file : files)
            if (IsAcceptedAudioName(file)) tracks.push_back(file);
        // What a folder holds besides audio is no news; a file named on its
        // own that is not taken is.
        if (files.size() == 1 && files.front() == path && !IsAcceptedAudioName(path)) intake.Refused.push_back(path);
    }
    if (!tracks.empty()) intake.First = list.Count();
    list.Append(tracks);
    return intake;
}
