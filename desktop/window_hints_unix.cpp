// Talks to an X11 window manager where Qt has no word for it: initial window states, news of a window's frame, and the work area it publishes.
#include "desktop/window_hints.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace desktop {

namespace {

// Asks for all atoms before waiting for any, so the server is asked only once.
template<std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t *connection, const std::array<const char *, N> &names)
{
    std::array<xcb_intern_atom_cookie_t, N> cookies{};
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> atoms{};
    for (std::size_t i = 0; i < N; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
    return atoms;
}

xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Up to count 32-bit CARDINALs of the root window's property, from the index first on; fewer
// where the property is shorter, none where it is missing or of another type.
std::vector<uint32_t> rootCardinals(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t property,
                                    uint32_t first, uint32_t count)
{
    std::vector<uint32_t> values;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, property, XCB_ATOM_CARDINAL, first, count), nullptr);
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

class FrameExtentsFilter : public QAbstractNativeEventFilter
{
public:
    FrameExtentsFilter(QWidget &window, xcb_atom_t frameExtents, std::function<void()> changed)
        : m_window(&window)
        , m_id(static_cast<xcb_window_t>(window.winId()))
        , m_frameExtents(frameExtents)
        , m_changed(std::move(changed))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~FrameExtentsFilter() override
    {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (property->window != m_id || property->atom != m_frameExtents || !m_window)
            return false;
        // Qt reads the new extents only as it handles this event, right after the filter.
        QMetaObject::invokeMethod(m_window, m_changed, Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWidget> m_window;
    xcb_window_t m_id;
    xcb_atom_t m_frameExtents;
    std::function<void()> m_changed;
};

} // namespace

std::unique_ptr<QAbstractNativeEventFilter> watchFrameExtents(QWidget &window, std::function<void()> changed)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window.isWindow())
        return nullptr;
    const xcb_atom_t frameExtents = internAtoms<1>(connection, {"_NET_FRAME_EXTENTS"})[0];
    if (frameExtents == XCB_ATOM_NONE)
        return nullptr;
    return std::make_unique<FrameExtentsFilter>(window, frameExtents, std::move(changed));
}

void keepOffTaskBarAndPager(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window.isWindow())
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto atoms = internAtoms<3>(connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
                                                   "_NET_WM_STATE_SKIP_PAGER"});
    for (const xcb_atom_t atom : atoms) {
        if (atom == XCB_ATOM_NONE)
            return;
    }
    // A window manager reads _NET_WM_STATE when the window is mapped; until then it is
    // the client's to set, and Qt adds its own states to what it finds there.
    const std::array<xcb_atom_t, 2> states{atoms[1], atoms[2]};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, atoms[0], XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
}

// Qt reads the frame from the window manager's _NET_FRAME_EXTENTS, and on Wayland from its
// own decorations: its numbers are the frame's.
QMargins measuredFrameMargins(const QWidget &)
{
    return {};
}

// Qt reads the same property, but from 6.11 on reports the area's corner unscaled at a
// scale above 1 (desktop/work_area.h): the programs scale it themselves.
QRect publishedWorkArea()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return {};
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return {};
    const auto atoms = internAtoms<2>(connection, {"_NET_WORKAREA", "_NET_CURRENT_DESKTOP"});
    if (atoms[0] == XCB_ATOM_NONE)
        return {};
    // Four numbers a desktop, x, y, width and height; the first desktop's where the current
    // one is not said or has none.
    const std::vector<uint32_t> current =
            atoms[1] == XCB_ATOM_NONE ? std::vector<uint32_t>() : rootCardinals(connection, screen->root, atoms[1], 0, 1);
    std::vector<uint32_t> area;
    if (!current.empty() && current[0] < 1024)
        area = rootCardinals(connection, screen->root, atoms[0], current[0] * 4, 4);
    if (area.size() < 4)
        area = rootCardinals(connection, screen->root, atoms[0], 0, 4);
    if (area.size() < 4 || area[2] > 0x7fff || area[3] > 0x7fff || area[0] > 0x7fff || area[1] > 0x7fff)
        return {};
    return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
}

} // namespace desktop
