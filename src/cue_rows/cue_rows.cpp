#include "cue_rows/cue_rows.h"

#include <sys/stat.h>

#include <QFile>
#include <map>

#include "cue_sheets/cue_sheet.h"

namespace {

// Rippers' sheets often name the WAV the album was ripped to and then
// encoded from: the same name with another audio ending is that file.
constexpr const char* kOtherEndings[] = {".flac", ".ape", ".wv", ".wav", ".tta", ".m4a", ".ogg", ".opus", ".mp3"};

bool IsFile(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QByteArray FolderOf(const QByteArray& path) { return path.left(path.lastIndexOf('/') + 1); }

// The audio file a FILE line names, beside the sheet unless it is absolute
// (a Windows sheet's backslashes taken as folders); empty when none is there.
QByteArray AudioFileOf(const QByteArray& sheet, QByteArray named) {
    named.replace('\\', '/');
    QByteArray path = named.startsWith('/') ? named : FolderOf(sheet) + named;
    // A sheet made elsewhere names the file where it was: the file of that
    // name beside the sheet is it.
    if (!IsFile(path)) path = FolderOf(sheet) + named.mid(named.lastIndexOf('/') + 1);
    if (IsFile(path)) return path;
    const qsizetype dot = path.lastIndexOf('.');
    if (dot <= path.lastIndexOf('/')) return {};
    for (const char* ending : kOtherEndings)
        if (IsFile(path.left(dot) + ending)) return path.left(dot) + ending;
    return {};
}

CuePart PartOf(const CueSheet& sheet, const CueTrack& track, const std::vector<QByteArray>& files) {
    CuePart part;
    part.Number = track.number;
    part.Title = track.title;
    part.Performer = track.performer;
    part.Album = sheet.title;
    part.Start = track.start;
    part.End = track.end;
    if (track.file < 0) {
        part.Problem = "the sheet names no file for it";
    } else if (files[size_t(track.file)].isEmpty()) {
        part.Problem = QFile::decodeName(sheet.files[size_t(track.file)]) + " is not there";
    } else {
        part.File = files[size_t(track.file)];
    }
    return part;
}

// The sheet's tracks' parts, by place from 1; empty with *problem when it
// cannot be read or has none.
std::vector<CuePart> PartsOf(const QByteArray& sheetPath, QString* problem) {
    QFile in(QFile::decodeName(sheetPath));
    if (!in.open(QIODevice::ReadOnly)) {
        *problem = "the cue sheet cannot be read";
        return {};
    }
    const CueSheet sheet = ParseCueSheet(in.readAll());
    if (sheet.tracks.empty()) {
        *problem = "the cue sheet has no tracks";
        return {};
    }
    std::vector<QByteArray> files;
    files.reserve(sheet.files.size());
    for (const QByteArray& named : sheet.files) files.push_back(AudioFileOf(sheetPath, named));
    std::vector<CuePart> parts;
    parts.reserve(sheet.tracks.size());
    for (const CueTrack& track : sheet.tracks) parts.push_back(PartOf(sheet, track, files));
    return parts;
}

// The sheet and place a cue track's name gives; place 0 when it is none.
int PlaceIn(const QByteArray& name, QByteArray* sheet) {
    const qsizetype slash = name.lastIndexOf('/');
    const qsizetype digits = name.size() - slash - 1;
    if (slash < 0 || digits < 1 || digits > 4 || name.at(slash + 1) == '0') return 0;
    for (qsizetype i = slash + 1; i < name.size(); ++i)
        if (name.at(i) < '0' || name.at(i) > '9') return 0;
    *sheet = name.left(slash);
    return IsCueSheetName(*sheet) ? name.mid(slash + 1).toInt() : 0;
}

}  // namespace

bool IsCueSheetName(const QByteArray& name) {
    return name.size() > 4 && name.right(4).toLower() == ".cue" && name.at(name.size() - 5) != '/';
}

QByteArray CueTrackName(const QByteArray& sheet, int place) { return sheet + '/' + QByteArray::number(place); }

bool IsCueTrackName(const QByteArray& name) {
    QByteArray sheet;
    return PlaceIn(name, &sheet) > 0 && !IsFolder(sheet);
}

CueRows ReadCueRows(const QByteArray& sheet) {
    CueRows rows;
    const std::vector<CuePart> parts = PartsOf(sheet, &rows.Problem);
    for (size_t i = 0; i < parts.size(); ++i) {
        rows.Names.push_back(CueTrackName(sheet, int(i) + 1));
        RowExtras extras;
        extras.Cue = parts[i];
        rows.Extras.push_back(std::move(extras));
    }
    return rows;
}

void ExpandCueSheets(std::vector<QByteArray>& names, std::vector<RowExtras>& extras) {
    std::vector<QByteArray> outNames;
    std::vector<RowExtras> outExtras;
    for (size_t i = 0; i < names.size(); ++i) {
        CueRows rows = IsCueSheetName(names[i]) ? ReadCueRows(names[i]) : CueRows{};
        if (rows.Names.empty()) {
            outNames.push_back(std::move(names[i]));
            outExtras.push_back(std::move(extras[i]));
            continue;
        }
        outNames.insert(outNames.end(), rows.Names.begin(), rows.Names.end());
        outExtras.insert(outExtras.end(), rows.Extras.begin(), rows.Extras.end());
    }
    names = std::move(outNames);
    extras = std::move(outExtras);
}

void AddCueParts(Playlist& list, int first) {
    std::map<QByteArray, std::pair<std::vector<CuePart>, QString>> sheets;
    for (int row = first; row < list.Count(); ++row) {
        if (list.Extras(row).Cue) continue;
        // Most rows end in an audio file's name: no digit, no look further.
        const std::string_view name = list.PathView(row);
        if (name.empty() || name.back() < '0' || name.back() > '9') continue;
        QByteArray sheet;
        const int place = PlaceIn(list.Path(row), &sheet);
        if (place == 0 || IsFolder(sheet)) continue;
        auto read = sheets.find(sheet);
        if (read == sheets.end()) {
            QString problem;
            std::vector<CuePart> parts = PartsOf(sheet, &problem);
            read = sheets.emplace(sheet, std::make_pair(std::move(parts), problem)).first;
        }
        const auto& [parts, problem] = read->second;
        RowExtras extras = list.Extras(row);
        if (size_t(place) <= parts.size()) {
            extras.Cue = parts[size_t(place) - 1];
        } else {
            extras.Cue = CuePart{};
            extras.Cue->Number = place;
            extras.Cue->Problem = problem.isEmpty() ? QString("the cue sheet has no such track") : problem;
        }
        list.SetExtras(row, std::move(extras));
    }
}
