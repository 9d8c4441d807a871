// Applies the platform choice on Unix, where X11 and Wayland may both be there.
#include "desktop/window_system.h"

#include <QtGlobal>

namespace desktop {

void chooseWindowSystem()
{
    const QByteArray platform = platformToRequest(currentSessionEnvironment());
    // The programs start no other programs, so nothing else inherits the setting.
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace desktop
