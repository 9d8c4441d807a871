// What the small X11 helper programs share: reaching the X server and naming its atoms.
#ifndef TESTS_DESKTOP_X11_CONNECTION_H
#define TESTS_DESKTOP_X11_CONNECTION_H

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace x11 {

// The server DISPLAY names, or null once the reason is on stderr under program's name, so
// a test's log says which helper could not reach it.
inline xcb_connection_t *connect(const char *program)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection))
        return connection;
    std::fprintf(stderr, "%s: cannot connect to the X server\n", program);
    // A failed connection is still an object of its own to free.
    xcb_disconnect(connection);
    return nullptr;
}

// XCB_ATOM_NONE when the server gives no answer, so a caller can tell a lost request.
inline xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

} // namespace x11

#endif
