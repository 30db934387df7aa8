// Starts a program and reports how long it took to map its first window,
// read from the X server's own notification rather than by polling: watches
// the root window's children, forks, execs the command, and waits for the
// first MapNotify of a window whose _NET_WM_PID is the child's. Prints
// "MS PID", closes its output and stays the program's parent until it ends
// (so that it is reaped); the program's own output goes to /dev/null.
//
//   launch_watch TIMEOUT_MS COMMAND [ARG...]
// Exit status: 0 mapped; 1 no window within the timeout (the program is
// killed); 2 usage, no display or the command could not be started.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "xcb_watch.h"

namespace {

bool OwnedBy(xcb_connection_t* c, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const bool owned = reply && xcb_get_property_value_length(reply) == 4 &&
                       *static_cast<const uint32_t*>(xcb_get_property_value(reply)) == uint32_t(pid);
    std::free(reply);
    return owned;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: launch_watch TIMEOUT_MS COMMAND [ARG...]\n");
        return 2;
    }
    const int timeoutMs = std::atoi(argv[1]);
    // In force before the program starts.
    xcb_connection_t* c = WatchRoot(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    if (!c) return 2;
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        ::close(xcb_get_file_descriptor(c));
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execvp(argv[2], argv + 2);
        ::_exit(127);
    }

    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline && !xcb_connection_has_error(c)) {
        // Slices of 100 ms: the program's exit is seen by waitpid, not by X.
        const auto until = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
        while (xcb_generic_event_t* e = NextEvent(c, until)) {
            const bool map = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window = map ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : 0;
            std::free(e);
            if (map) {
                const auto ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                if (OwnedBy(c, window, pidAtom, pid)) {
                    std::printf("%.0f %d\n", ms, int(pid));
                    std::fclose(stdout);
                    xcb_disconnect(c);
                    ::waitpid(pid, nullptr, 0);
                    return 0;
                }
            }
        }
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            xcb_disconnect(c);
            return WIFEXITED(status) && WEXITSTATUS(status) == 127 ? 2 : 1;
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    return 1;
}
