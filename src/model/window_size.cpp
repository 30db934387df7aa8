/*
 * Switches pixel doubling and signals only a real change, so setting the same value again is
 * silent.
 */
#include "model/window_size.h"

void WindowSize::SetDoubled(bool on) {
    if (doubled_ == on) return;
    doubled_ = on;
    emit Changed();
}
