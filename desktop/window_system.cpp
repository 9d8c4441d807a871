// Picks X11 over Wayland where both are there, before the toolkit makes its own choice.
#include "desktop/window_system.h"

#include <QtGlobal>

namespace desktop {

QByteArray platformToRequest(const SessionEnvironment &session)
{
    if (!session.qtPlatform.isEmpty())
        return {};
    // Qt itself goes to Wayland on either sign of a Wayland session.
    const bool wayland = !session.waylandDisplay.isEmpty()
            || session.sessionType.trimmed().toLower() == "wayland";
    if (wayland && !session.x11Display.isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

SessionEnvironment currentSessionEnvironment()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"),
            qgetenv("DISPLAY")};
}

} // namespace desktop
