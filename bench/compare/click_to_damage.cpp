// Clicks into a window and reports how long it took until the window's
// content changed inside a given rectangle, read from the X server's own
// damage notifications rather than by grabbing pictures: the click is a
// synthetic button press and release (XTEST) at the given point, and the
// time runs from the release to the first damaged area that meets the
// rectangle. Prints milliseconds.
//
//   click_to_damage WINDOW X Y RECT_X RECT_Y RECT_W RECT_H [TIMEOUT_MS]
// (all in the window's coordinates). Exit status: 0 changed; 1 no change
// within the timeout; 2 usage, no display or no DAMAGE/XTEST extension.
#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "xcb_watch.h"

namespace {

bool Meets(const xcb_rectangle_t& a, int x, int y, int w, int h) {
    return a.x < x + w && x < a.x + a.width && a.y < y + h && y < a.y + a.height;
}

void Fake(xcb_connection_t* c, uint8_t type, uint8_t detail, xcb_window_t root, int16_t x, int16_t y) {
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, x, y, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: click_to_damage WINDOW X Y RECT_X RECT_Y RECT_W RECT_H [TIMEOUT_MS]\n");
        return 2;
    }
    const xcb_window_t window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const int rx = std::atoi(argv[4]), ry = std::atoi(argv[5]), rw = std::atoi(argv[6]), rh = std::atoi(argv[7]);
    const int timeoutMs = argc > 8 ? std::atoi(argv[8]) : 10000;

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xcb_test_id);
    if (!damage || !damage->present || !xtest || !xtest->present) return 2;
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));

    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, int16_t(x), int16_t(y)), nullptr);
    if (!at) return 2;
    const int16_t px = at->dst_x, py = at->dst_y;
    std::free(at);

    const xcb_damage_damage_t watch = xcb_generate_id(c);
    if (xcb_generic_error_t* error =
            xcb_request_check(c, xcb_damage_create_checked(c, watch, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES))) {
        std::free(error);
        return 2;
    }
    // Whatever the pointer's arrival and the press draw (a highlight, a
    // pressed look) is not the answer to the click: given time to be drawn,
    // then dropped.
    Fake(c, XCB_MOTION_NOTIFY, 0, root, px, py);
    Fake(c, XCB_BUTTON_PRESS, 1, root, px, py);
    xcb_flush(c);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) std::free(e);

    Fake(c, XCB_BUTTON_RELEASE, 1, root, px, py);
    xcb_flush(c);
    const auto start = std::chrono::steady_clock::now();
    const uint8_t notify = damage->first_event + XCB_DAMAGE_NOTIFY;
    const auto until = start + std::chrono::milliseconds(timeoutMs);
    while (xcb_generic_event_t* e = NextEvent(c, until)) {
        const bool hit = (e->response_type & 0x7f) == notify &&
                         Meets(reinterpret_cast<xcb_damage_notify_event_t*>(e)->area, rx, ry, rw, rh);
        std::free(e);
        if (hit) {
            const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%.1f\n", ms);
            xcb_disconnect(c);
            return 0;
        }
    }
    xcb_disconnect(c);
    return 1;
}
