/*
 * Holds the listening choices; a setter returns early on an unchanged value, so Changed() tells of
 * real changes only, and StepRepeat() relies on SetRepeat() for that.
 */
#include "model/listening.h"

void Listening::SetShuffle(bool on) {
    if (shuffle_ == on) return;
    shuffle_ = on;
    emit Changed();
}

void Listening::SetRepeat(Repeat mode) {
    if (repeat_ == mode) return;
    repeat_ = mode;
    emit Changed();
}

void Listening::StepRepeat() {
    switch (repeat_) {
    case Repeat::Off: SetRepeat(Repeat::List); break;
    case Repeat::List: SetRepeat(Repeat::Track); break;
    case Repeat::Track: SetRepeat(Repeat::Off); break;
    }
}
