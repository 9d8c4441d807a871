// Window-manager hints that Qt has no flag for.
#ifndef DESKTOP_WINDOW_HINTS_H
#define DESKTOP_WINDOW_HINTS_H

#include <functional>
#include <memory>

#include <QMargins>
#include <QRect>

class QAbstractNativeEventFilter;
class QWidget;

namespace desktop {

// Asks the window manager to leave the top-level window out of task bars and pagers
// (_NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER). Creates the native window
// if need be; must run before the window is first shown. Does nothing off X11.
void keepOffTaskBarAndPager(QWidget &window);

// Calls changed from the event loop, once Qt has taken them in, whenever the window
// manager reports new frame extents for the top-level window (_NET_FRAME_EXTENTS): a
// window manager may frame a window well after it was mapped, and moves nothing then.
// Watches for as long as the returned filter lives, and never after the window has gone.
// Creates the native window if need be. Null off X11.
std::unique_ptr<QAbstractNativeEventFilter> watchFrameExtents(QWidget &window, std::function<void()> changed);

// The frame round the top-level window as the window system itself measures it, side by
// side in the window's device-independent pixels, each rounded up: on Windows read from the
// window, whose side and bottom edges Qt's own reckoning can miss at 125 or 150 %. Null where
// Qt's reckoning is all there is to go by (X11, Wayland, and Qt's offscreen platform).
QMargins measuredFrameMargins(const QWidget &window);

// The work area the window manager publishes for the current desktop, in the X server's own
// pixels, unscaled (_NET_WORKAREA). Empty where none is published, and off X11: Windows' and
// Wayland's available areas are Qt's alone to report.
QRect publishedWorkArea();

} // namespace desktop

#endif
