// A top-level form: a sizable captioned window whose controls scroll when it is made too small for them.
#ifndef DESKTOP_FORM_WINDOW_H
#define DESKTOP_FORM_WINDOW_H

#include <QRect>
#include <QScrollArea>

class QColor;

namespace desktop {

// The pixel height of a form's own "MS Sans Serif", which its controls take unless told otherwise.
inline constexpr int kFormFontHeight = 11;

class FormWindow : public QScrollArea
{
    Q_OBJECT

public:
    // outerRect is the frame's position and size, contentExtent the right and bottom
    // edge of the outermost control on the client area. A frame that would not lie
    // inside its screen's work area is moved, and if need be shrunk, into it.
    FormWindow(const QString &caption, const QRect &outerRect, const QColor &colour,
               const QSize &contentExtent, QWidget *parent = nullptr);

    // The widget the controls are placed on, at their client coordinates.
    QWidget *clientArea() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitFrameToDesignedSize();

    QWidget *m_clientArea = nullptr;
    QRect m_outerRect;
    bool m_frameFitted = false;
};

} // namespace desktop

#endif
