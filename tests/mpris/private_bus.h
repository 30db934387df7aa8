#pragma once
#include <functional>

// A session bus of the test's own (dbus-daemon --session), made the
// process's session bus before Qt first connects to one; children such as
// playerctl inherit it.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    bool Running() const { return pid_ > 0; }

private:
    int pid_ = 0;
};

// Runs Qt's event loop, so that bus answers and signals are delivered,
// until done() holds or ms pass; false when the time ran out.
bool SpinUntil(const std::function<bool()>& done, int ms = 10000);
