// A ring on a form's ground around whichever of its controls has the keyboard focus, drawn the same under every style.
#ifndef WORDDUEL_KIT_FOCUS_RING_H
#define WORDDUEL_KIT_FOCUS_RING_H

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>

class QWidget;

namespace wordduel {

// The ring leaves one pixel of ground next to the control, so that it stands against the
// ground on both sides, and is two pixels thick: the least a focus indicator may be.
inline constexpr int kFocusRingGap = 1;
inline constexpr int kFocusRingWidth = 2;
// How far the ring reaches out from its control.
inline constexpr int kFocusRingReach = kFocusRingGap + kFocusRingWidth;

// The pixels the ring takes around a control's rectangle, in the same coordinates.
QRegion focusRingRegion(const QRect &control);

// Whether the platform shows focus cues before the keyboard is first used: everywhere
// but on Windows, which hides them until a Tab or an arrow key, unless the player has
// asked for them always (focus_cues_*.cpp).
bool focusCuesFromStart();

// Paints the ring on ground, in colour, around the child of ground that has the
// application's keyboard focus; nothing of the controls themselves changes. A style's
// own focus frame inside the control is left as it is, however faint.
class FocusRing : public QObject
{
    Q_OBJECT

public:
    FocusRing(QWidget &ground, const QColor &colour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusMoved();
    void repaintAround(QWidget *control);

    QWidget &m_ground;
    QColor m_colour;
    QPointer<QWidget> m_ringed;
    bool m_cuesShown;
};

} // namespace wordduel

#endif
