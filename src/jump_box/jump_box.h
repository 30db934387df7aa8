#pragma once
// A small box for finding a track in a long list by typing: the rows that
// hold the text (in what the row shows, whatever the case and accents) are
// listed as it is typed; the arrows move among them, Return plays the one
// chosen and Escape closes the box.
#include <QDialog>
#include <vector>

#include "track_search/track_filter.h"

class Playlist;
class QLineEdit;
class QListView;
class FoundRows;

class JumpBox : public QDialog {
    Q_OBJECT
public:
    JumpBox(const Playlist& playlist, QWidget* parent);
    ~JumpBox() override;

    // Empties the text and lists every row, the current track chosen.
    void Reset();

signals:
    // The playlist row to play.
    void Chosen(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refilter();
    void ChooseCurrent();

    const Playlist& playlist_;
    TrackFilter filter_;
    QLineEdit* text_;
    QListView* rows_;
    FoundRows* found_;
};
