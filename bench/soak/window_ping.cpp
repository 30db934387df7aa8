// Asks an X11 window's client whether its event loop answers: sends it
// _NET_WM_PING and waits for the reply the client sends back to the root
// window. Prints the round trip in milliseconds.
//
//   window_ping WINDOW_ID [TIMEOUT_MS]
// Exit status: 0 answered, 1 no answer within the timeout, 2 usage or no
// display.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "xcb_watch.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_ping WINDOW_ID [TIMEOUT_MS]\n");
        return 2;
    }
    const xcb_window_t window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const int timeoutMs = argc > 2 ? std::atoi(argv[2]) : 5000;
    // Qt answers by sending the event to the root window for clients that
    // watch its structure (or redirect its substructure, the window
    // manager's part); watching the root's structure receives it.
    xcb_connection_t* c = WatchRoot(XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    if (!c) return 2;
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(c, "_NET_WM_PING");
    // A stamp of our own makes the reply ours.
    const uint32_t stamp = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff);

    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = ping;
    event.data.data32[1] = stamp;
    event.data.data32[2] = window;
    const auto start = std::chrono::steady_clock::now();
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);

    const auto until = start + std::chrono::milliseconds(timeoutMs);
    while (xcb_generic_event_t* e = NextEvent(c, until)) {
        const bool reply = (e->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                           reinterpret_cast<xcb_client_message_event_t*>(e)->data.data32[0] == ping &&
                           reinterpret_cast<xcb_client_message_event_t*>(e)->data.data32[1] == stamp;
        std::free(e);
        if (reply) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            std::printf("%lld\n", static_cast<long long>(ms.count()));
            xcb_disconnect(c);
            return 0;
        }
    }
    xcb_disconnect(c);
    return 1;
}
