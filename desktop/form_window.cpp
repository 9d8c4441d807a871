// Builds the form window and keeps its frame at the designed outer size once the frame is known.
#include "desktop/form_window.h"

#include "desktop/fonts.h"
#include "desktop/window_hints.h"
#include "desktop/work_area.h"

#include <QColor>
#include <QPalette>
#include <QWindow>

#include <algorithm>

namespace desktop {

FormWindow::FormWindow(const QString &caption, const QRect &outerRect, const QColor &colour,
                       const QSize &contentExtent, QWidget *parent)
    : QScrollArea(parent)
    , m_clientArea(new QWidget)
    , m_outerRect(outerRect)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    // The designed font names mean the embedded faces only once these are registered.
    installFonts();
    setFont(sansSerifFont(kFormFontHeight));

    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    setPalette(colours);
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);

    // With a resizable widget the scroll bars show exactly while the viewport is
    // smaller than the minimum size, i.e. the extent of the controls.
    m_clientArea->setMinimumSize(contentExtent);
    m_clientArea->setAutoFillBackground(true);
    setWidgetResizable(true);
    setWidget(m_clientArea);

    // Before the window is mapped nobody knows how thick the window manager's frame
    // will be, so the client starts as large as the whole outer size; the frame is
    // measured once it exists (fitFrameToDesignedSize). A bare X server has no window
    // manager and so no frame: there client and outer size agree. Qt's offscreen
    // platform pretends to a thin frame, which is fitted like a real one.
    const QRect outer = fitInside(m_outerRect, workAreaAt(m_outerRect.center()));
    resize(outer.size());
    move(outer.topLeft());
}

QWidget *FormWindow::clientArea() const
{
    return m_clientArea;
}

void FormWindow::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // A Wayland compositor's window gets its decorations as it is first exposed, and
    // neither moves nor resizes for them.
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
    fitFrameToDesignedSize();
}

bool FormWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        fitFrameToDesignedSize();
    return QScrollArea::eventFilter(watched, event);
}

void FormWindow::moveEvent(QMoveEvent *event)
{
    QScrollArea::moveEvent(event);
    fitFrameToDesignedSize();
}

void FormWindow::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitFrameToDesignedSize();
}

// The window manager reports its frame after mapping the window, and Qt then moves the
// widget by the frame's thickness; the first time the frame shows up, the client is
// shrunk so that the frame, not the client, measures the designed outer size.
// Where the designed rectangle does not lie in the screen's work area, as on a scaled
// laptop screen, the frame is fitted into the work area instead; the controls it then
// cannot show scroll.
void FormWindow::fitFrameToDesignedSize()
{
    if (m_frameFitted || !isVisible() || isMaximized() || isFullScreen())
        return;
    const QRect reckonedFrame = frameGeometry();
    const QRect reckonedClient = geometry();
    QMargins reckoned(reckonedClient.left() - reckonedFrame.left(), reckonedClient.top() - reckonedFrame.top(),
                      reckonedFrame.right() - reckonedClient.right(), reckonedFrame.bottom() - reckonedClient.bottom());
    // From Qt 6.11 on, the widget learns of a Wayland window's decorations only after its
    // window does, and is told of no change when it does: where the widget still reckons
    // no frame, the window's own reckoning is taken.
    if (reckoned.isNull()) {
        if (const QWindow *window = windowHandle())
            reckoned = window->frameMargins();
    }
    if (reckoned.isNull())
        return;
    m_frameFitted = true;
    // The work area is read afresh: a bar or dock may have come or gone since the window
    // was made.
    const QRect area = workAreaAt(m_outerRect.center());
    const QRect outer = fitInside(m_outerRect, area);
    QRect client = outer.marginsRemoved(reckoned);
    // Where the frame as the window system measures it would still run past the work area,
    // as Windows' can at 125 or 150 % by its side and bottom edges, the wider of the two
    // frames is fitted instead. Placed by its client: a move by the frame's corner goes by
    // Qt's reckoning.
    const QMargins drawn = measuredFrameMargins(*this);
    if (!drawn.isNull() && !area.isEmpty() && !area.contains(client.marginsAdded(drawn))) {
        client = outer.marginsRemoved(QMargins(std::max(reckoned.left(), drawn.left()),
                                               std::max(reckoned.top(), drawn.top()),
                                               std::max(reckoned.right(), drawn.right()),
                                               std::max(reckoned.bottom(), drawn.bottom())));
    }
    setGeometry(client);
}

} // namespace desktop
