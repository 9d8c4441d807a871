// A push button that Enter clicks while it has the focus, and that is never a window's default button.
#ifndef WORDDUEL_KIT_PUSH_BUTTON_H
#define WORDDUEL_KIT_PUSH_BUTTON_H

#include <QPushButton>

namespace wordduel {

// As on Windows, Enter (or keypad Enter) on the focused button clicks it, on every
// platform. Enter anywhere else in the window clicks nothing: the button is neither a
// default nor an auto-default button, so a form has no default or cancel button and
// Enter or Escape in an input does nothing.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PushButton(const QString &text, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace wordduel

#endif
