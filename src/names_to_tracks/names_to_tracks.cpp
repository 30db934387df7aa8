#include "names_to_tracks/names_to_tracks.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <QUrl>
#include <algorithm>

#include "accepted_names/accepted_audio.h"
#include "cue_rows/cue_rows.h"
#include "model/playlist.h"
#include "name_intake/refused_names.h"
#include "playlist_formats/playlist_file.h"

namespace {

// One folder's names in a file manager's order. The collator's keys are
// made once per name, not once per comparison.
void SortAsFileManagers(std::vector<QByteArray>& names) {
    // Qt's collator compares code points in the C locale, numbers and case
    // and all; a file manager there still sorts as people read.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Keyed {
        QCollatorSortKey key;
        QByteArray name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (QByteArray& name : names) keyed.push_back({collator.sortKey(QFile::decodeName(name)), std::move(name)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    for (size_t i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].name);
}

void CollectFiles(const QByteArray& dir, std::vector<QByteArray>& out) {
    DIR* d = ::opendir(dir.constData());
    if (!d) return;
    std::vector<QByteArray> names;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    SortAsFileManagers(names);
    for (const QByteArray& name : names) {
        const QByteArray path = dir.endsWith('/') ? dir + name : dir + '/' + name;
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

bool IsFolder(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

class TIntakeReport {
public:
    void Refuse(const QByteArray& name, TRefusal why) {
        intake_.Lines.push_back(RefusalLine({name, why}));
        whys_.push_back(why);
    }
    void Skipped(const std::vector<TRefusal>& whys) { whys_.insert(whys_.end(), whys.begin(), whys.end()); }
    void ListGaveNothing(const QString& message, const QString& shortMessage) {
        intake_.Lines.push_back(message.toLocal8Bit());
        listStatus_ = shortMessage;
        ++intake_.Skipped;
    }
    TIntake Done(int first) {
        intake_.First = first;
        intake_.Skipped += int(whys_.size());
        // A list that gave nothing is the news; names left out come next.
        intake_.Status = listStatus_.isEmpty() ? RefusedNamesText(whys_) : listStatus_;
        return std::move(intake_);
    }

private:
    TIntake intake_;
    std::vector<TRefusal> whys_;
    QString listStatus_;
};

// The tracks the names give, in order, with the titles lists give them and
// the parts of files cue sheets give.
struct TTracks {
    std::vector<QByteArray> paths;
    std::vector<RowExtras> extras;
    void Add(const QByteArray& path, const QString& title = {}) {
        paths.push_back(path);
        extras.push_back({title});
    }
};

void AddSheet(const QByteArray& path, TTracks& tracks, TIntakeReport& report) {
    CueRows rows = ReadCueRows(path);
    if (!rows.Problem.isEmpty()) {
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        report.ListGaveNothing(QFile::decodeName(path) + ": " + rows.Problem,
                               QFile::decodeName(name) + ": " + rows.Problem);
        return;
    }
    tracks.paths.insert(tracks.paths.end(), rows.Names.begin(), rows.Names.end());
    tracks.extras.insert(tracks.extras.end(), rows.Extras.begin(), rows.Extras.end());
}

void AddList(const QByteArray& path, TTracks& tracks, TIntakeReport& report) {
    const TListRead read = ReadListOfTracks(path);
    if (read.Problem != TListProblem::None) {
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        report.ListGaveNothing(ListProblemText(read, QString::fromLocal8Bit(path)),
                               ListProblemText(read, QString::fromLocal8Bit(name)));
        return;
    }
    for (size_t i = 0; i < read.List.entries.size(); ++i) {
        // A list may name a cue sheet: its tracks come in its place.
        if (IsCueSheetName(read.List.entries[i])) AddSheet(read.List.entries[i], tracks, report);
        else tracks.Add(read.List.entries[i], read.List.titles[i]);
    }
    report.Skipped(read.List.skipped);
}

}  // namespace

QByteArray LocalPathOf(const QUrl& url) {
    if (!url.isValid() || !url.isLocalFile() || !(url.host().isEmpty() || url.host() == "localhost")) return {};
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

std::vector<QByteArray> ExpandFolders(const std::vector<QByteArray>& paths) {
    std::vector<QByteArray> out;
    for (const QByteArray& path : paths) {
        if (IsFolder(path)) CollectFiles(path, out);
        else out.push_back(path);
    }
    return out;
}

TIntake AppendTracks(Playlist& list, const std::vector<QByteArray>& names) {
    TIntakeReport report;
    TTracks tracks;
    for (const QByteArray& given : names) {
        const TTakenName taken = TakeName(given, {});
        // A name of a list's comment line is no track, whatever else it is.
        if (given.startsWith('#')) {
            report.Refuse(given, TRefusal::NotAudio);
        } else if (!taken.Taken()) {
            report.Refuse(taken.Name, taken.Refusal);
        } else if (IsFolder(taken.Name)) {
            for (const QByteArray& file : ExpandFolders({taken.Name})) {
                // What a folder holds besides audio is no news; an audio file
                // no list could keep is.
                if (!IsAcceptedAudioName(file)) continue;
                if (IsUnnamable(file)) report.Refuse(file, TRefusal::Unnamable);
                else tracks.Add(file);
            }
        } else if (IsPlaylistFileName(taken.Name)) {
            AddList(taken.Name, tracks, report);
        } else if (IsCueSheetName(taken.Name)) {
            AddSheet(taken.Name, tracks, report);
        } else if (IsAcceptedAudioName(taken.Name) || IsCueTrackName(taken.Name)) {
            tracks.Add(taken.Name);
        } else {
            report.Refuse(taken.Name, TRefusal::NotAudio);
        }
    }
    const int before = list.Count();
    list.Append(tracks.paths, tracks.extras);
    // A cue track named by itself (a list's entry) gets its part.
    AddCueParts(list, before);
    return report.Done(tracks.paths.empty() ? -1 : before);
}
