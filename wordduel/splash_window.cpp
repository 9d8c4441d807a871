// The splash window's looks, its picture and the timer that ends its life.
#include "wordduel/splash_window.h"

#include "desktop/colours.h"
#include "desktop/image_control.h"
#include "desktop/message_box.h"
#include "desktop/picture.h"
#include "desktop/window_hints.h"
#include "desktop/work_area.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace wordduel {

QPoint centredOnScreen(const QRect &screen, const QSize &windowSize)
{
    // Integer division rounds toward zero, as the formula asks; a screen smaller
    // than the window would give a negative offset, which is clamped to 0.
    const int left = std::max(0, (screen.width() - windowSize.width()) / 2);
    const int top = std::max(0, (screen.height() - windowSize.height()) / 2);
    return screen.topLeft() + QPoint(left, top);
}

// A tool window, not Qt::SplashScreen: showing one of those before the application's
// loop runs makes Qt process every pending event, timers included, and the start must
// handle no events before its loop. On X11 a tool window is a utility window, transient
// for the application; the task bar and the pager are told separately to leave it out.
TForm2::TForm2(int lifetimeMs)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    if (lifetimeMs < 0)
        throw std::invalid_argument("the splash window's lifetime must not be negative");
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowTitle(QStringLiteral("Form2"));
    // The splash must neither keep the program alive nor end it when it goes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kClientWidth, kClientHeight);

    QPalette colours = palette();
    colours.setColor(QPalette::Window, desktop::clBtnFace);
    setPalette(colours);
    setAutoFillBackground(true);

    // Centred on the whole screen, then kept clear of task bars and docks.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect centred(centredOnScreen(screen->geometry(), size()), size());
        move(desktop::fitInside(centred, desktop::workArea(screen)).topLeft());
    }
    desktop::keepOffTaskBarAndPager(*this);

    // On X11 without a window manager nothing keeps a stays-on-top window above
    // windows shown after it, so there the splash watches for them itself.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qApp->installEventFilter(this);

    m_image1 = new desktop::ImageControl(kImageBounds, this);
    m_image1->setObjectName(QStringLiteral("Image1"));

    // The timer runs from here, so loading the picture and reporting a failure to
    // load it both count towards the splash's time.
    // A coarse timer may fire up to 5 % early, and the splash must keep its full time.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setTimerType(Qt::PreciseTimer);
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(lifetimeMs);
    connect(m_timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    m_due = QDeadlineTimer(lifetimeMs, Qt::PreciseTimer);
    m_timer1->start();

    FormCreate();

    m_constructed = true;
    // The timer fired inside the error report's modal loop while this constructor was
    // still running; the window could not be freed then, so it goes now, as soon as
    // the caller's next event loop runs.
    if (m_timeIsUp)
        deleteLater();
}

void TForm2::setVisible(bool visible)
{
    // A splash whose time ran out before it was first shown is never shown.
    QWidget::setVisible(visible && !m_timeIsUp);
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    // ShowToParent comes after the window has been mapped, so raising here lands
    // the splash above it; under a window manager this only repeats its own rule.
    // Windows that stay on top themselves, the error box shown while the splash is up
    // among them, are left above it.
    if (event->type() == QEvent::ShowToParent && watched != this && watched->isWidgetType()
        && isVisible()) {
        const auto *shown = static_cast<QWidget *>(watched);
        if (shown->isWindow() && !shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::FormCreate()
{
    try {
        m_image1->setPicture(desktop::loadPicture(QString::fromLatin1(kPictureFile)));
    } catch (const desktop::PictureError &error) {
        desktop::showError(error.message());
    }
}

void TForm2::Timer1Timer()
{
    // Even a precise timer is only as good as the system's clock source: whatever fires
    // ahead of the splash's time waits out the rest on the same timer.
    if (!m_due.hasExpired()) {
        m_timer1->start(int(m_due.remainingTime()));
        return;
    }
    m_timeIsUp = true;
    hide();
    // Freed only after this callback has returned; while the constructor is still
    // running it is left to the constructor's end.
    if (m_constructed)
        deleteLater();
}

} // namespace wordduel
