// Clicks the focused button on Enter, as Windows' own buttons are clicked.
#include "wordduel/kit/push_button.h"

#include <QKeyEvent>

namespace wordduel {

PushButton::PushButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad's Enter comes with the keypad modifier; any other modifier makes a
    // different key stroke, which the button leaves to its window.
    const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter)
                       && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    // One click a stroke: a held key must not go on to answer the message the click
    // may bring up. A disabled button never gets here, as it gets no keys.
    if (!event->isAutoRepeat())
        click();
}

} // namespace wordduel
