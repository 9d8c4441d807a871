// Fits windows into the screen's work area, one axis at a time.
#include "desktop/work_area.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

struct Span
{
    int start;
    int length;
};

Span fitSpan(Span window, Span area)
{
    if (window.length >= area.length)
        return area;
    return {std::clamp(window.start, area.start, area.start + area.length - window.length), window.length};
}

} // namespace

QRect fitInside(const QRect &outer, const QRect &workArea)
{
    if (workArea.isEmpty())
        return outer;
    const Span x = fitSpan({outer.x(), outer.width()}, {workArea.x(), workArea.width()});
    const Span y = fitSpan({outer.y(), outer.height()}, {workArea.y(), workArea.height()});
    return QRect(x.start, y.start, x.length, y.length);
}

QRect workArea(const QScreen *screen)
{
    if (!screen)
        return QRect();
    const QRect area = screen->availableGeometry();
    const qreal ratio = screen->devicePixelRatio();
    if (ratio == std::floor(ratio))
        return area;
    return area.adjusted(1, 1, -1, -1);
}

QRect workAreaAt(const QPoint &point)
{
    const QScreen *screen = QGuiApplication::screenAt(point);
    return workArea(screen ? screen : QGuiApplication::primaryScreen());
}

} // namespace desktop
