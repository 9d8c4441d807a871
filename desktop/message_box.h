// The modal message dialog and the standard error box, both captioned with the application title.
#ifndef DESKTOP_MESSAGE_BOX_H
#define DESKTOP_MESSAGE_BOX_H

class QString;

namespace desktop {

// The narrowest a dialog's outer width may be, at 96 dpi: wide enough that a window
// manager shows the caption whole.
inline constexpr int kMinimumDialogWidth = 250;

// Shows text without an icon and a single OK button, centred on the screen;
// returns when dismissed. The dialog's objectName is "messageDialog".
//
// Both dialogs are dialogs to the window manager, transient for the program's visible
// main window if there is one, without minimise and maximise; at least
// kMinimumDialogWidth wide; centred by their frame where a window manager draws one;
// above every window of the program, a stay-on-top one included; the text and the
// button (which has no icon) in the stand-in face for "MS Sans Serif".
void showMessageBox(const QString &text);

// The message as the error box shows it: a full stop is added unless the message is
// empty or already ends in a character that sorts at or below the full stop.
QString errorBoxText(const QString &message);

// Shows errorBoxText(message) with the error icon and an OK button; returns when
// dismissed. The dialog's objectName is "errorDialog".
void showError(const QString &message);

} // namespace desktop

#endif
