#pragma once
// The playlist: the tracks in the order they were added, each the path
// bytes it was read or chosen with and the row number it was given when it
// was appended (numbers are never given again after a removal, so two rows
// can show one number), and the current track (the one playing or last
// played), which is not the selection a view keeps: browsing the rows
// changes nothing of what plays next.
//
// The paths live in one byte arena in the list file's own form (each path
// followed by CR LF), with the start of each row beside it, so a row costs
// its path and twelve bytes; a row's text is made only when a view asks for
// it. What the few rows that have more carry (the title a list gave them)
// is kept in a sparse table beside these, in row order, kept in step by the
// same edits: rows without it cost nothing there.
#include <QAbstractListModel>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "model/cue_part.h"
#include "model/play_order.h"

// What a row carries beside its path.
struct RowExtras {
    RowExtras(QString listTitle = {}, std::optional<CuePart> cue = {})  // NOLINT(google-explicit-constructor)
        : ListTitle(std::move(listTitle)), Cue(std::move(cue)) {}
    // The title the list the row came from gave it (M3U's #EXTINF, PLS's
    // TitleN, XSPF's <title>); empty where it gave none.
    QString ListTitle;
    // A cue sheet's track: the part of a file the row plays.
    std::optional<CuePart> Cue;

    bool Empty() const { return ListTitle.isEmpty() && !Cue; }
    bool operator==(const RowExtras&) const = default;
};

// One for each title: the extras of rows that came with those titles.
std::vector<RowExtras> ExtrasWithTitles(const std::vector<QString>& titles);

class Playlist : public QAbstractListModel {
    Q_OBJECT
public:
    explicit Playlist(QObject* parent = nullptr);
    ~Playlist() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int Count() const { return int(numbers_.size()); }
    QByteArray Path(int row) const;
    // The path's bytes in the arena, valid until the next edit: for going
    // over every row without a copy of each.
    std::string_view PathView(int row) const;
    // The number the row was given when it was appended.
    int Number(int row) const { return numbers_[size_t(row)]; }
    // What the row shows: "N. " and the file-name part of its path; a
    // stream's list title in place of its address, a cue track's title.
    QString Text(int row) const;
    std::vector<QByteArray> Paths() const;
    // The row's extras; empty ones where it has none.
    const RowExtras& Extras(int row) const;
    QString ListTitle(int row) const { return Extras(row).ListTitle; }
    // One for each row, empty where a row has none: what a saved list
    // writes beside the paths.
    std::vector<QString> ListTitles() const;
    // The rows that carry extras, in order.
    std::vector<int> RowsWithExtras() const;
    // The list file's content: every path followed by CR LF. Shares the
    // arena, so it is no copy.
    QByteArray ListFileContent() const { return arena_; }

    // Appends after the rows there are, numbered on from the row count.
    // `extras` is empty, or one for each path.
    void Append(const std::vector<QByteArray>& paths, const std::vector<RowExtras>& extras = {});
    void Remove(int row);
    void Clear();
    // The rows become these, numbered from 1.
    void Assign(const std::vector<QByteArray>& paths, const std::vector<RowExtras>& extras = {});
    // The rows become the entries of list-file content: a line ends at CR
    // LF, a lone CR or a lone LF; the content ends at its first NUL; a last
    // line without a break is an entry; empty lines are entries. Content
    // written as the list file writes it is taken over as it is. The rows
    // have no extras.
    void AssignListFile(QByteArray content);
    // Gives the row these extras in place of the ones it had.
    void SetExtras(int row, RowExtras extras);

    // The current track's row; -1 when there is none (nothing played yet,
    // the row was removed, the list cleared or replaced).
    int Current() const { return current_; }
    void SetCurrent(int row);
    // The rows the play order gives after and before the current track; -1
    // in an empty list. An order may remember what it gave (a shuffled
    // order its history).
    int NextRow(PlayOrder::Step step = PlayOrder::Step::Asked);
    int PreviousRow();
    void SetPlayOrder(std::unique_ptr<PlayOrder> order);

signals:
    void CurrentChanged(int row);
    // Rows were added, removed or replaced, or a row's extras changed.
    void Edited();

private:
    void AfterEdit(int current);
    void AppendRows(const std::vector<QByteArray>& paths, const std::vector<RowExtras>& extras);
    struct ExtrasEntry {
        int32_t row;
        RowExtras extras;
    };
    // The first entry of a row at or after `row`.
    std::vector<ExtrasEntry>::const_iterator ExtrasAt(int row) const;

    QByteArray arena_;
    // Where each row's path starts in the arena, and one more entry: the
    // arena's end.
    std::vector<qsizetype> starts_{0};
    std::vector<int32_t> numbers_;
    // Only rows with extras, by row.
    std::vector<ExtrasEntry> extras_;
    int current_ = -1;
    std::unique_ptr<PlayOrder> order_;
};
