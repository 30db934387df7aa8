#include "names_to_tracks/names_to_tracks.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QUrl>
#include <algorithm>

#include "app/unit1.h"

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

TIntake AppendTracks(TForm1& form, const std::vector<QByteArray>& paths) {
    TIntake intake;
    const int before = form.TrackPaths.Count();
    for (const QByteArray& path : paths) {
        const std::vector<QByteArray> files = ExpandFolders({path});
        const int skipped = form.AddAudioFiles(QList<QByteArray>(files.begin(), files.end()));
        // What a folder holds besides audio is no news; a file named on its
        // own that is not taken is.
        if (skipped == 1 && files.size() == 1 && files.front() == path) intake.Refused.push_back(path);
    }
    if (form.TrackPaths.Count() > before) intake.First = before;
    return intake;
}
