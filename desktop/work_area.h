// Keeps a window inside the part of its screen that task bars, top bars and docks leave free.
#ifndef DESKTOP_WORK_AREA_H
#define DESKTOP_WORK_AREA_H

#include <QRect>

class QPoint;
class QScreen;

namespace desktop {

// Where a window whose frame would be outer goes so that it lies inside workArea: where it
// is, if it fits there; else moved as little as it takes on each axis; on an axis where it
// is longer than the work area, it takes the work area's start and length. An empty work
// area (no screen known) leaves outer as it is.
QRect fitInside(const QRect &outer, const QRect &workArea);

// The screen's work area (QScreen::availableGeometry) in the device-independent pixels
// windows are placed in. At a scale that is no whole number a device-independent pixel
// is no whole number of the screen's, and a window placed at the work area's edge can be
// rounded a screen pixel past it; so there the work area is taken one pixel smaller on
// every side. Empty without a screen.
QRect workArea(const QScreen *screen);

// The work area of the screen that holds point, or of the primary screen where none
// does; empty without a screen. Needs a QGuiApplication.
QRect workAreaAt(const QPoint &point);

} // namespace desktop

#endif
