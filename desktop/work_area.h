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

// The part of published, a work area in the window system's own pixels, that lies on the
// screen whose geometry (in device-independent pixels) and device pixel ratio are given,
// scaled into device-independent pixels as Qt scales a screen's available area: about the
// screen's corner, which Qt leaves unscaled, corner and size each rounded. Empty where
// published is empty or lies off the screen.
QRect scaledWorkArea(const QRect &published, const QRect &screenGeometry, qreal ratio);

// A screen's work area from the area Qt reports for it (QScreen::availableGeometry) and the
// one the window manager publishes (empty where it publishes none, as on Wayland): the
// published one scaled wherever it lies on the screen, since Qt 6.11 reports the available
// area's corner unscaled at a scale above 1 (0,32 683x368 at scale 2 for a 32 pixel top
// bar, where 0,16 is right); else Qt's. At a scale that is no whole number a
// device-independent pixel is no whole number of the screen's, and a window placed at the
// work area's edge can be rounded a screen pixel past it; so there the work area is taken
// one pixel smaller on every side.
QRect chooseWorkArea(const QRect &available, const QRect &published, const QRect &screenGeometry, qreal ratio);

// The screen's work area (chooseWorkArea) in the device-independent pixels windows are
// placed in. Empty without a screen.
QRect workArea(const QScreen *screen);

// The work area of the screen that holds point, or of the primary screen where none
// does; empty without a screen. Needs a QGuiApplication.
QRect workAreaAt(const QPoint &point);

} // namespace desktop

#endif
