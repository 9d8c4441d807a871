// The modal message dialog and the standard error box, both captioned with the application title.
#ifndef DESKTOP_MESSAGE_BOX_H
#define DESKTOP_MESSAGE_BOX_H

class QString;

namespace desktop {

// Shows text without an icon and a single OK button, centred on the screen;
// returns when dismissed. The dialog's objectName is "messageDialog".
void showMessage(const QString &text);

// The message as the error box shows it: a full stop is added unless the message is
// empty or already ends in a character that sorts at or below the full stop.
QString errorBoxText(const QString &message);

// Shows errorBoxText(message) with the error icon and an OK button; returns when
// dismissed. The dialog's objectName is "errorDialog".
void showError(const QString &message);

} // namespace desktop

#endif
