// Which window system the programs run on: X11 wherever an X server is there, since only X11 lets a window choose its place and stay on top.
#ifndef DESKTOP_WINDOW_SYSTEM_H
#define DESKTOP_WINDOW_SYSTEM_H

#include <QByteArray>

namespace desktop {

// The environment variables the choice depends on, as the process found them; an
// unset variable reads as empty.
struct SessionEnvironment
{
    QByteArray qtPlatform;     // QT_QPA_PLATFORM
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray sessionType;    // XDG_SESSION_TYPE
    QByteArray x11Display;     // DISPLAY
};

// The platform to put into QT_QPA_PLATFORM, or an empty array to leave the choice to
// the toolkit. A platform the user named wins; a Wayland session with an X server
// beside it runs the programs as X11 clients; Wayland alone is left to the toolkit.
QByteArray platformToRequest(const SessionEnvironment &session);

// The session this process runs in.
SessionEnvironment currentSessionEnvironment();

// Applies platformToRequest() to this process. Must run before the application object
// exists, which reads QT_QPA_PLATFORM as it starts.
void chooseWindowSystem();

} // namespace desktop

#endif
