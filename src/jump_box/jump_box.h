#pragma once
// A small box for finding a track in a long list by typing: the rows that
// hold the text (in their file names or, once their files' tags are known,
// their titles, artists and albums; whatever the case and accents) are
// listed as it is typed; the arrows move among them, Return plays the one
// chosen and Escape closes the box.
#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "track_search/track_filter.h"

class KnownTracks;
class Playlist;
class QLineEdit;
class QListView;
class FoundRows;

class JumpBox : public QDialog {
    Q_OBJECT
public:
    // FILES, where given, tells the tracks' tags; ROW_TEXT names a row as
    // the playlist's view shows it (the playlist's own text without it).
    JumpBox(const Playlist& playlist, QWidget* parent, const KnownTracks* files = nullptr,
            std::function<QString(int)> rowText = {});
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
    // The row's title, artist and album folded for searching; empty while
    // its tags are not known or it has none.
    std::string_view TagText(int row);
    void ForgetTags();

    const Playlist& playlist_;
    const KnownTracks* files_;
    // What is known of each row's tags: made once a search first asks, so a
    // key looks a row's file up only until its tags are known.
    enum class Tags : uint8_t { Unasked, None, Unknown, Made };
    std::vector<Tags> tags_;
    QHash<int, QByteArray> tagTexts_;
    // Tags became known since the rows still unknown were asked.
    bool newTags_ = false;
    TrackFilter filter_;
    QLineEdit* text_;
    QListView* rows_;
    FoundRows* found_;
};
