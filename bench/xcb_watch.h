#pragma once
// What the X11 probes of the benchmarks share: a connection that watches
// the root window, atoms by name, and waiting for the next event.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

inline xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Connects to $DISPLAY and selects `mask` on the root window, checked, so
// the watch is in force on return. Null without a display.
inline xcb_connection_t* WatchRoot(uint32_t mask) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (xcb_generic_error_t* error =
            xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        xcb_disconnect(c);
        return nullptr;
    }
    return c;
}

// The next event, waiting for it until `until` at the latest; null when
// none came by then or the connection broke. The caller frees it.
inline xcb_generic_event_t* NextEvent(xcb_connection_t* c, std::chrono::steady_clock::time_point until) {
    for (;;) {
        if (xcb_generic_event_t* e = xcb_poll_for_event(c)) return e;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0 || xcb_connection_has_error(c)) return nullptr;
        pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&pfd, 1, int(left));
    }
}
