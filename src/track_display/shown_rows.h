#pragma once
// The playlist's rows as the window shows them: as the list names them (the
// default: the number and the file name), or from the files' tags, "N.
// Artist - Title" with the length beside it. A row whose file has no title
// takes the title its list gave it, else the list's name for it. Named from
// tags, the rows a view asks for are asked of the files first and the rest
// of the list after them, a part at a time as the reader drains; what the
// files tell is shown in one repaint, not one for each file.
#include <QIdentityProxyModel>
#include <QTimer>
#include <vector>

#include "model/known_tracks.h"
#include "model/playlist.h"

class ShownRows : public QIdentityProxyModel {
    Q_OBJECT
public:
    // The row's length text, for its right edge; none while unknown.
    static constexpr int LengthRole = Qt::UserRole + 1;

    ShownRows(Playlist& rows, KnownTracks& files, QObject* parent = nullptr);

    bool FromTags() const { return fromTags_; }
    void SetFromTags(bool on);
    // What row ROW shows, and its length text ("3:07"; empty when none is
    // shown). Asks for the row's file when it is not known yet.
    QString Text(int row) const;
    QString Length(int row) const;

    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::optional<FileFacts> Facts(int row) const;
    void AskWaiting();

    Playlist& rows_;
    KnownTracks& files_;
    bool fromTags_ = false;
    void ShowArrived();
    // Asks for the next part of the list, in the background.
    void AskOnward();

    // Paths asked for by a view since the last request went out, and the
    // rows that showed them without their facts.
    mutable std::vector<QByteArray> waiting_;
    mutable int firstWaiting_ = -1;
    mutable int lastWaiting_ = -1;
    mutable QTimer ask_;
    // Facts came in: those rows are shown again once, a moment later.
    QTimer repaint_;
    // The first row not yet asked for in the background.
    int onward_ = 0;
};

// "m:ss", or "h:mm:ss" from an hour on, as a playlist's length column shows it.
QString RowLengthText(int64_t ms);
