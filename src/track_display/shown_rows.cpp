#include "track_display/shown_rows.h"

#include <algorithm>

namespace {

// Facts of many files arrive in a burst; a view shows them at most this
// often, not once for each file.
constexpr int kRepaintMs = 50;
// Rows asked for in the background at a time: the reader's queue holds no
// more than this beside what a view asks for, however long the list.
constexpr int kOnwardRows = 512;

}  // namespace

QString RowLengthText(int64_t ms) {
    const int64_t seconds = ms / 1000;
    if (seconds >= 3600)
        return QString::asprintf("%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                                 static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return QString::asprintf("%lld:%02lld", static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
}

ShownRows::ShownRows(Playlist& rows, KnownTracks& files, QObject* parent)
    : QIdentityProxyModel(parent), rows_(rows), files_(files) {
    setSourceModel(&rows_);
    ask_.setSingleShot(true);
    ask_.setInterval(0);
    connect(&ask_, &QTimer::timeout, this, &ShownRows::AskWaiting);
    repaint_.setSingleShot(true);
    repaint_.setInterval(kRepaintMs);
    connect(&repaint_, &QTimer::timeout, this, &ShownRows::ShowArrived);
    connect(&files_, &KnownTracks::Drained, this, &ShownRows::AskOnward);
    // Read again in another charset: every row is asked for again.
    connect(&files_, &KnownTracks::Forgotten, this, [this] {
        onward_ = 0;
        if (!fromTags_) return;
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole, LengthRole});
        AskOnward();
    });
    // An edit may have put rows anywhere: the background starts again from
    // the top, passing quickly over what is known.
    connect(&rows_, &Playlist::Edited, this, [this] {
        onward_ = 0;
        if (fromTags_) AskOnward();
    });
    connect(&files_, &KnownTracks::Known, this, [this] {
        if (fromTags_ && firstWaiting_ >= 0 && !repaint_.isActive()) repaint_.start();
    });
}

void ShownRows::SetFromTags(bool on) {
    if (on == fromTags_) return;
    fromTags_ = on;
    if (on) AskOnward();
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole, LengthRole});
}

std::optional<FileFacts> ShownRows::Facts(int row) const {
    // A cue track's facts are its audio file's.
    const std::optional<CuePart>& cue = rows_.Extras(row).Cue;
    QByteArray path = cue && !cue->File.isEmpty() ? cue->File : rows_.Path(row);
    std::optional<FileFacts> facts = files_.FactsOf(path);
    if (!facts) {
        waiting_.push_back(std::move(path));
        firstWaiting_ = firstWaiting_ < 0 ? row : std::min(firstWaiting_, row);
        lastWaiting_ = std::max(lastWaiting_, row);
        if (!ask_.isActive()) ask_.start();
    }
    return facts;
}

void ShownRows::ShowArrived() {
    const int first = firstWaiting_;
    const int last = std::min(lastWaiting_, rowCount() - 1);
    // Rows still unknown when shown again are waited for again.
    firstWaiting_ = lastWaiting_ = -1;
    if (first >= 0 && first <= last) emit dataChanged(index(first, 0), index(last, 0), {Qt::DisplayRole, LengthRole});
}

void ShownRows::AskOnward() {
    if (!fromTags_ || onward_ >= rows_.Count()) return;
    const int end = std::min(rows_.Count(), onward_ + kOnwardRows);
    std::vector<QByteArray> paths;
    paths.reserve(size_t(end - onward_));
    for (int row = onward_; row < end; ++row) paths.push_back(rows_.Path(row));
    onward_ = end;
    files_.Request(paths, false);
}

void ShownRows::AskWaiting() {
    std::vector<QByteArray> paths;
    paths.swap(waiting_);
    files_.Request(paths, true);
}

QString ShownRows::Text(int row) const {
    // A cue track's sheet names it: the file's tags are the whole album's.
    if (!fromTags_ || rows_.Extras(row).Cue) return rows_.Text(row);
    const std::optional<FileFacts> facts = Facts(row);
    QString named = facts ? ArtistTitle(*facts) : QString();
    // Without a title in the file, the one its list gave it, then its name.
    if (named.isEmpty()) named = rows_.ListTitle(row);
    if (named.isEmpty()) return rows_.Text(row);
    return QString::number(rows_.Number(row)) + ". " + named;
}

QString ShownRows::Length(int row) const {
    if (!fromTags_) return {};
    const std::optional<FileFacts> facts = Facts(row);
    const int64_t fileMs = facts ? facts->LengthMs : 0;
    if (const std::optional<CuePart>& cue = rows_.Extras(row).Cue) {
        const auto ms = [](qint64 frames) { return frames * 1000 / kCuePartFramesPerSecond; };
        const int64_t end = cue->End >= 0 ? ms(cue->End) : fileMs;
        return end > ms(cue->Start) ? RowLengthText(end - ms(cue->Start)) : QString();
    }
    return fileMs > 0 ? RowLengthText(fileMs) : QString();
}

QVariant ShownRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return Text(index.row());
    if (role == LengthRole) return Length(index.row());
    return QIdentityProxyModel::data(index, role);
}
