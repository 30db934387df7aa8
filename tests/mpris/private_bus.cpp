/*
 * Starts a dbus-daemon for the process and publishes its address in the environment, where later
 * connections find it. The process id in pid_ stays 0 if starting fails, and the destructor then
 * has nothing to end. SpinUntil is independent of the bus: it tests its condition between short
 * rounds of Qt event handling.
 */
#include "private_bus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

PrivateBus::PrivateBus() {
    // With --fork the daemon goes on in the background, so pclose can return. The address is read
    // first, then the pid.
    FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (!out) return;
    char address[1024] = {};
    char pid[64] = {};
    const bool read = fgets(address, sizeof address, out) && fgets(pid, sizeof pid, out);
    pclose(out);
    if (!read) return;
    std::string a(address);
    while (!a.empty() && (a.back() == '\n' || a.back() == '\r')) a.pop_back();
    setenv("DBUS_SESSION_BUS_ADDRESS", a.c_str(), 1);
    pid_ = std::atoi(pid);
}

PrivateBus::~PrivateBus() {
    if (pid_ > 0) kill(pid_, SIGTERM);
}

bool SpinUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
