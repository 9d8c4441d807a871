// A panel along the top or bottom edge of the screen that reserves its strip through _NET_WM_STRUT_PARTIAL, as a desktop's task bar or top bar does.
// Usage: x11_dock top|bottom THICKNESS; stays until killed.
#include "x11_connection.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void setCardinals(xcb_connection_t *connection, xcb_window_t window, const char *property,
                  xcb_atom_t type, const uint32_t *values, uint32_t count)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, x11::atom(connection, property), type,
                        32, count, values);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool top = argc == 3 && std::strcmp(argv[1], "top") == 0;
    const int thickness = argc == 3 ? std::atoi(argv[2]) : 0;
    if (argc != 3 || (!top && std::strcmp(argv[1], "bottom") != 0) || thickness <= 0) {
        std::fprintf(stderr, "usage: %s top|bottom THICKNESS\n", argv[0]);
        return 2;
    }
    xcb_connection_t *connection = x11::connect(argv[0]);
    if (!connection)
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint16_t width = screen->width_in_pixels;
    const auto y = static_cast<int16_t>(top ? 0 : screen->height_in_pixels - thickness);

    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t background = screen->black_pixel;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, y, width,
                      static_cast<uint16_t>(thickness), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, &background);
    const xcb_atom_t dock = x11::atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    setCardinals(connection, window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, &dock, 1);
    // left, right, top, bottom, then the start and end of each strip along its edge.
    std::array<uint32_t, 12> strut{};
    strut[top ? 2 : 3] = static_cast<uint32_t>(thickness);
    strut[top ? 8 : 10] = 0;
    strut[top ? 9 : 11] = width - 1u;
    setCardinals(connection, window, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL, strut.data(), 12);
    // The older form, for window managers that know no other.
    setCardinals(connection, window, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, strut.data(), 4);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    std::printf("0x%x\n", window);
    std::fflush(stdout);

    // Stays up, so the strip stays reserved, until the test ends it or the server goes.
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection))
        std::free(event);
    xcb_disconnect(connection);
    return 0;
}
