// The window-manager hints on Windows, which needs none of them: a tool window has no task-bar button there, and Qt reports frames itself.
#include "desktop/window_hints.h"

#include <QAbstractNativeEventFilter>

namespace desktop {

void keepOffTaskBarAndPager(QWidget &)
{
}

std::unique_ptr<QAbstractNativeEventFilter> watchFrameExtents(QWidget &, std::function<void()>)
{
    return nullptr;
}

} // namespace desktop
