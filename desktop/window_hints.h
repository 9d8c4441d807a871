// Window-manager hints that Qt has no flag for.
#ifndef DESKTOP_WINDOW_HINTS_H
#define DESKTOP_WINDOW_HINTS_H

#include <functional>
#include <memory>

#include <QMargins>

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

// The thickness of the frame the window system draws round the top-level window, side by
// side, in the window's device-independent pixels, each rounded up; null while it has none
// (a window manager may frame a window only after mapping it, a bare X server never).
// Windows measures the frame it draws itself: at a scale of 125 or 150 % the frame Qt
// reckons with can miss its side and bottom edges.
QMargins drawnFrameMargins(const QWidget &window);

} // namespace desktop

#endif
