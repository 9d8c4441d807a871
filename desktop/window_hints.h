// Window-manager hints that Qt has no flag for.
#ifndef DESKTOP_WINDOW_HINTS_H
#define DESKTOP_WINDOW_HINTS_H

class QWidget;

namespace desktop {

// Asks the window manager to leave the top-level window out of task bars and pagers
// (_NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER). Creates the native window
// if need be; must run before the window is first shown. Does nothing off X11.
void keepOffTaskBarAndPager(QWidget &window);

} // namespace desktop

#endif
