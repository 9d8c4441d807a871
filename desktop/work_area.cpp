// Finds the screen's work area and fits windows into it, one axis at a time.
#include "desktop/work_area.h"

#include "desktop/window_hints.h"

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

QRect scaledWorkArea(const QRect &published, const QRect &screenGeometry, qreal ratio)
{
    if (published.isEmpty() || ratio <= 0)
        return QRect();
    // The screen's corner is the same in both kinds of pixel; its size is scaled.
    const QPoint corner = screenGeometry.topLeft();
    const QRect onScreen = published & QRect(corner, screenGeometry.size() * ratio);
    if (onScreen.isEmpty())
        return QRect();
    // As Qt's own scaling does it, by the inverse factor, so that the same numbers come out.
    const qreal factor = qreal(1) / ratio;
    return QRect((onScreen.topLeft() - corner) * factor + corner, onScreen.size() * factor);
}

QRect chooseWorkArea(const QRect &available, const QRect &published, const QRect &screenGeometry, qreal ratio)
{
    const QRect scaled = scaledWorkArea(published, screenGeometry, ratio);
    const QRect area = scaled.isEmpty() ? available : scaled;
    if (ratio == std::floor(ratio))
        return area;
    return area.adjusted(1, 1, -1, -1);
}

QRect workArea(const QScreen *screen)
{
    if (!screen)
        return QRect();
    // Qt goes by the published area only on a lone screen, or where told to: one rectangle
    // round them all cannot say what a bar on one of several screens leaves of each.
    const bool lone = screen->virtualSiblings().size() <= 1
            || !qEnvironmentVariableIsEmpty("QT_RELY_ON_NET_WORKAREA_ATOM");
    return chooseWorkArea(screen->availableGeometry(), lone ? publishedWorkArea() : QRect(), screen->geometry(),
                          screen->devicePixelRatio());
}

QRect workAreaAt(const QPoint &point)
{
    const QScreen *screen = QGuiApplication::screenAt(point);
    return workArea(screen ? screen : QGuiApplication::primaryScreen());
}

} // namespace desktop
