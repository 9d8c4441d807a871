// Follows the keyboard focus across a form's controls and paints its ring on the form's ground.
#include "wordduel/kit/focus_ring.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace wordduel {

namespace {

// The keys with which Windows starts showing focus cues: those that move the focus.
bool movesFocus(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

QRegion focusRingRegion(const QRect &control)
{
    const QRect outer = control.adjusted(-kFocusRingReach, -kFocusRingReach, kFocusRingReach, kFocusRingReach);
    const QRect inner = control.adjusted(-kFocusRingGap, -kFocusRingGap, kFocusRingGap, kFocusRingGap);
    return QRegion(outer).subtracted(QRegion(inner));
}

FocusRing::FocusRing(QWidget &ground, const QColor &colour)
    : QObject(&ground)
    , m_ground(ground)
    , m_colour(colour)
    , m_cuesShown(focusCuesFromStart())
{
    m_ground.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusRing::focusMoved);
    // Until the keyboard is first used where cues wait for it, every key is looked at;
    // after that, none.
    if (!m_cuesShown)
        qApp->installEventFilter(this);
    focusMoved();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_ground && event->type() == QEvent::Paint) {
        // The ground is filled before its paint event is sent, and its controls are
        // painted after it: the ring lies on the ground, beside them.
        if (m_ringed && m_ringed->isVisible()) {
            QPainter painter(&m_ground);
            painter.setClipRegion(static_cast<QPaintEvent *>(event)->region());
            for (const QRect &band : focusRingRegion(m_ringed->geometry()))
                painter.fillRect(band, m_colour);
        }
        return false;
    }
    if (!m_cuesShown && event->type() == QEvent::KeyPress
        && movesFocus(*static_cast<QKeyEvent *>(event))) {
        m_cuesShown = true;
        qApp->removeEventFilter(this);
        focusMoved();
    }
    return false;
}

void FocusRing::focusMoved()
{
    QWidget *focused = QApplication::focusWidget();
    if (!m_cuesShown || !focused || focused->parentWidget() != &m_ground)
        focused = nullptr;
    if (focused == m_ringed)
        return;
    repaintAround(m_ringed);
    m_ringed = focused;
    repaintAround(m_ringed);
}

void FocusRing::repaintAround(QWidget *control)
{
    if (control)
        m_ground.update(focusRingRegion(control->geometry()));
}

} // namespace wordduel
