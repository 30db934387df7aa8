#pragma once
// How the user listens: in list order or shuffled, and what follows the end
// of the list or of a track. Buttons, keys, menus and the desktop's remote
// all set these here, and each of them shows what it says.
#include <QObject>

class Listening : public QObject {
    Q_OBJECT
public:
    enum class Repeat {
        Off,    // play stops after the list's last track
        List,   // the list starts again after its last track
        Track,  // a track that ends starts again
    };

    explicit Listening(QObject* parent = nullptr) : QObject(parent) {}

    bool Shuffle() const { return shuffle_; }
    Repeat RepeatMode() const { return repeat_; }
    void SetShuffle(bool on);
    void SetRepeat(Repeat mode);
    // Off → list → track → off, as the repeat key steps.
    void StepRepeat();

signals:
    void Changed();

private:
    bool shuffle_ = false;
    // The list order has always started again after the last track.
    Repeat repeat_ = Repeat::List;
};
