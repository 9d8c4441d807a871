// The splash window: a borderless picture that stays on top for a few seconds while the game comes up.
#ifndef WORDDUEL_SPLASH_WINDOW_H
#define WORDDUEL_SPLASH_WINDOW_H

#include <QDeadlineTimer>
#include <QWidget>

class QTimer;

namespace desktop {
class ImageControl;
}

namespace wordduel {

// Where a window of windowSize sits when centred on a screen: half the spare room on
// each axis, rounded toward zero, never left of or above the screen's own corner.
QPoint centredOnScreen(const QRect &screen, const QSize &windowSize);

class TForm2 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 786;
    static constexpr int kClientHeight = 564;
    static constexpr QRect kImageBounds{8, 8, 769, 537};
    static constexpr int kLifetimeMs = 4000;
    static constexpr const char *kPictureFile = "Startbeeld.bmp";

    // No parent: the splash has no owner and frees itself when its timer fires.
    explicit TForm2(int lifetimeMs = kLifetimeMs);

    desktop::ImageControl *Image1() const { return m_image1; }
    QTimer *Timer1() const { return m_timer1; }

    // True once the timer has fired; from then on the window stays hidden.
    bool timeIsUp() const { return m_timeIsUp; }

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void Timer1Timer();

    desktop::ImageControl *m_image1 = nullptr;
    QTimer *m_timer1 = nullptr;
    // When the splash's time is up, counted from the moment its timer started.
    QDeadlineTimer m_due;
    bool m_constructed = false;
    bool m_timeIsUp = false;
};

} // namespace wordduel

#endif
