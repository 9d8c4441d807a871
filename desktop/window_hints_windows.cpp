// The window-manager hints on Windows, which needs none of them (a tool window has no task-bar button there), and the frame as Windows draws it.
#include "desktop/window_hints.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>

#include <dwmapi.h>
#include <windows.h>

#include <cmath>

namespace desktop {

void keepOffTaskBarAndPager(QWidget &)
{
}

std::unique_ptr<QAbstractNativeEventFilter> watchFrameExtents(QWidget &, std::function<void()>)
{
    return nullptr;
}

QMargins measuredFrameMargins(const QWidget &window)
{
    // Only the windows platform's windows are Windows' own.
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return {};
    const auto handle = reinterpret_cast<HWND>(window.winId());
    RECT outer{};
    // The frame as it shows, without the invisible edges that Windows 10 and 11 add for
    // resizing; a system without the compositor's answer gives the window's rectangle.
    if (FAILED(::DwmGetWindowAttribute(handle, DWMWA_EXTENDED_FRAME_BOUNDS, &outer, sizeof outer))
        && !::GetWindowRect(handle, &outer))
        return {};
    RECT client{};
    POINT origin{0, 0};
    if (!::GetClientRect(handle, &client) || !::ClientToScreen(handle, &origin))
        return {};
    const qreal ratio = window.devicePixelRatioF();
    const auto logical = [ratio](LONG pixels) { return pixels > 0 ? int(std::ceil(pixels / ratio)) : 0; };
    return {logical(origin.x - outer.left), logical(origin.y - outer.top),
            logical(outer.right - (origin.x + client.right)), logical(outer.bottom - (origin.y + client.bottom))};
}

// Qt reads Windows' work area from the system itself, and scales it right.
QRect publishedWorkArea()
{
    return {};
}

} // namespace desktop
