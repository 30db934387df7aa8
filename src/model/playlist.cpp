/*
 * Keeps the playlist's rows as offsets into one byte arena and serves them to views as a list
 * model. Row r is the bytes from starts_[r] to starts_[r + 1] less the line break, so starts_
 * holds one entry more than numbers_, whose size is the row count. Edits change arena, starts,
 * numbers and extras together between the model's begin and end calls, then go through AfterEdit,
 * which settles the current row, tells the play order and emits the signals. Lookups by row don't
 * check their range; the editing methods do.
 */
#include "model/playlist.h"

#include <algorithm>
#include <cstring>

#include "model/list_file_form.h"
#include "model/row_text.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr qsizetype kLineEndSize = 2;

// Whether every line of the content ends in CR LF, the last one too, and no
// CR or LF stands alone: then the content is the arena as it is.
bool InListFileForm(const QByteArray& content) {
    // Empty content is a list of no rows and needs no closing line break.
    if (content.isEmpty()) return true;
    if (!content.endsWith(kLineEnd)) return false;
    const char* data = content.constData();
    const size_t size = size_t(content.size());
    size_t breaks = 0;
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', size - size_t(p - data))));
         ++p, ++breaks)
        if (p == data || p[-1] != '\r') return false;
    size_t returns = 0;
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\r', size - size_t(p - data)))); ++p)
        ++returns;
    // Each LF has a CR before it by now, so a surplus of CRs means a lone one: "a\r\r\n" has two
    // against one break and is refused.
    return returns == breaks;
}

// Extras returns a reference, so rows without an entry need an object that outlives the call.
const RowExtras kNoExtras;

}  // namespace

std::vector<RowExtras> ExtrasWithTitles(const std::vector<QString>& titles) {
    std::vector<RowExtras> extras;
    extras.reserve(titles.size());
    for (const QString& title : titles) extras.push_back({title});
    return extras;
}

Playlist::Playlist(QObject* parent) : QAbstractListModel(parent), order_(std::make_unique<ListOrder>()) {}

Playlist::~Playlist() = default;

int Playlist::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant Playlist::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count()) return {};
    return Text(index.row());
}

QByteArray Playlist::Path(int row) const {
    const qsizetype start = starts_[size_t(row)];
    // With "a.mp3\r\nb.ogg\r\n" the starts are 0, 7, 14, and row 1 is 14 - 7 - 2 = 5 bytes from
    // offset 7.
    return arena_.mid(start, starts_[size_t(row) + 1] - start - kLineEndSize);
}

std::string_view Playlist::PathView(int row) const {
    const qsizetype start = starts_[size_t(row)];
    return {arena_.constData() + start, size_t(starts_[size_t(row) + 1] - start - kLineEndSize)};
}

QString Playlist::Text(int row) const {
    const RowExtras& extras = Extras(row);
    if (extras.Cue) return QString::number(Number(row)) + ". " + CuePartText(*extras.Cue);
    return RowText(Number(row), Path(row), extras.ListTitle);
}

std::vector<QByteArray> Playlist::Paths() const {
    std::vector<QByteArray> paths;
    paths.reserve(size_t(Count()));
    for (int i = 0; i < Count(); ++i) paths.push_back(Path(i));
    return paths;
}

// The binary search relies on extras_ being sorted by row. The entry found may belong to a later
// row or be the end, so callers compare its row.
std::vector<Playlist::ExtrasEntry>::const_iterator Playlist::ExtrasAt(int row) const {
    return std::lower_bound(extras_.begin(), extras_.end(), row, [](const ExtrasEntry& e, int r) { return e.row < r; });
}

const RowExtras& Playlist::Extras(int row) const {
    const auto it = ExtrasAt(row);
    return it != extras_.end() && it->row == row ? it->extras : kNoExtras;
}

std::vector<QString> Playlist::ListTitles() const {
    std::vector<QString> titles(static_cast<size_t>(Count()));
    for (const ExtrasEntry& e : extras_) titles[size_t(e.row)] = e.extras.ListTitle;
    return titles;
}

std::vector<int> Playlist::RowsWithExtras() const {
    std::vector<int> rows;
    rows.reserve(extras_.size());
    for (const ExtrasEntry& e : extras_) rows.push_back(e.row);
    return rows;
}

void Playlist::AppendRows(const std::vector<QByteArray>& paths, const std::vector<RowExtras>& extras) {
    qsizetype bytes = 0;
    for (const QByteArray& path : paths) bytes += path.size() + kLineEndSize;
    arena_.reserve(arena_.size() + bytes);
    starts_.reserve(starts_.size() + paths.size());
    numbers_.reserve(numbers_.size() + paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        // Count() is this path's row only until numbers_ grows below, so the entry goes in first.
        // Rows rise as they are appended, which keeps extras_ sorted.
        if (i < extras.size() && !extras[i].Empty()) extras_.push_back({int32_t(Count()), extras[i]});
        arena_ += paths[i];
        arena_ += kLineEnd;
        starts_.push_back(arena_.size());
        // Numbers follow the row count: remove the first of rows 1, 2, 3 and the next one appended
        // is 3 again.
        numbers_.push_back(int32_t(numbers_.size() + 1));
    }
}

void Playlist::Append(const std::vector<QByteArray>& paths, const std::vector<RowExtras>& extras) {
    // The model's insert call takes an inclusive last row, which an empty insertion doesn't have.
    if (paths.empty()) return;
    const int first = Count();
    beginInsertRows(QModelIndex(), first, first + int(paths.size()) - 1);
    AppendRows(paths, extras);
    endInsertRows();
    AfterEdit(current_);
}

void Playlist::Remove(int row) {
    if (row < 0 || row >= Count()) return;
    beginRemoveRows(QModelIndex(), row, row);
    const qsizetype start = starts_[size_t(row)];
    const qsizetype size = starts_[size_t(row) + 1] - start;
    arena_.remove(start, size);
    starts_.erase(starts_.begin() + row);
    // Entry `row` is now the start of the following row. Removing row 0 from 0, 7, 14 leaves 7,
    // 14, and taking off 7 gives 0, 7.
    for (size_t i = size_t(row); i < starts_.size(); ++i) starts_[i] -= size;
    numbers_.erase(numbers_.begin() + row);
    // ExtrasAt gives a const iterator; its distance from the beginning turns it into one that can
    // edit.
    auto extras = extras_.begin() + (ExtrasAt(row) - extras_.cbegin());
    if (extras != extras_.end() && extras->row == row) extras = extras_.erase(extras);
    // Entries behind the removed row move up with their rows.
    for (; extras != extras_.end(); ++extras) --extras->row;
    endRemoveRows();
    // The current track keeps being the same track; a removed one is gone.
    AfterEdit(row == current_ ? -1 : row < current_ ? current_ - 1 : current_);
}

void Playlist::Clear() { AssignListFile({}); }

void Playlist::Assign(const std::vector<QByteArray>& paths, const std::vector<RowExtras>& extras) {
    beginResetModel();
    arena_.clear();
    // The single 0 is the end of an empty arena; AppendRows adds one end for each row after it.
    starts_.assign(1, 0);
    numbers_.clear();
    extras_.clear();
    AppendRows(paths, extras);
    endResetModel();
    AfterEdit(-1);
}

// Content already in list-file form becomes the arena and only its line ends are scanned; other
// content is parsed into paths and rebuilt through Assign.
void Playlist::AssignListFile(QByteArray content) {
    if (const qsizetype nul = content.indexOf('\0'); nul >= 0) content.truncate(nul);
    if (!InListFileForm(content)) {
        Assign(ParseListFile(content));
        return;
    }
    beginResetModel();
    arena_ = std::move(content);
    starts_.assign(1, 0);
    numbers_.clear();
    extras_.clear();
    const char* data = arena_.constData();
    const size_t size = size_t(arena_.size());
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', size - size_t(p - data))));) {
        ++p;
        // The start of the next row is one past the LF. "a\r\n\r\n" gives 0, 3, 5, so its second
        // row is an empty path.
        starts_.push_back(p - data);
        numbers_.push_back(int32_t(numbers_.size() + 1));
    }
    endResetModel();
    AfterEdit(-1);
}

void Playlist::SetExtras(int row, RowExtras extras) {
    if (row < 0 || row >= Count()) return;
    auto at = extras_.begin() + (ExtrasAt(row) - extras_.cbegin());
    const bool had = at != extras_.end() && at->row == row;
    if ((had ? at->extras : kNoExtras) == extras) return;
    // Empty extras on a row without an entry equal kNoExtras and have returned above, so `at` is
    // this row's own entry here.
    if (extras.Empty()) extras_.erase(at);
    else if (had) at->extras = std::move(extras);
    else extras_.insert(at, {int32_t(row), std::move(extras)});
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    emit Edited();
}

void Playlist::SetCurrent(int row) {
    // -1 is accepted and means no current track. Setting the same row again emits nothing.
    if (row < -1 || row >= Count() || row == current_) return;
    current_ = row;
    emit CurrentChanged(row);
}

// Asking doesn't move the current track; SetCurrent does that.
int Playlist::NextRow(PlayOrder::Step step) { return order_->Next(current_, Count(), step); }

int Playlist::PreviousRow() { return order_->Previous(current_, Count()); }

void Playlist::SetPlayOrder(std::unique_ptr<PlayOrder> order) {
    order_ = std::move(order);
    // The new order is told the rows at once, since the next edit may be far off. It must not be
    // null.
    order_->RowsChanged(current_, Count());
}

// Runs after the model's end call. The row and the play order are up to date before any signal, so
// a slot may ask for the next row. CurrentChanged reports a changed row index, even when the same
// track has just moved up after a removal.
void Playlist::AfterEdit(int current) {
    const bool moved = current != current_;
    current_ = current;
    order_->RowsChanged(current_, Count());
    if (moved) emit CurrentChanged(current_);
    emit Edited();
}
