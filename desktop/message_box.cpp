// Builds the two modal dialogs every program uses to talk to the player.
#include "desktop/message_box.h"

#include "desktop/app_title.h"

#include <QMessageBox>

namespace desktop {

namespace {

void runBox(QMessageBox::Icon icon, const QString &text, const QString &objectName)
{
    // No parent: a parentless dialog is centred on the screen, not on some window.
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok, nullptr);
    box.setObjectName(objectName);
    // The text is the program's own words, never markup to interpret.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

void showMessage(const QString &text)
{
    runBox(QMessageBox::NoIcon, text, QStringLiteral("messageDialog"));
}

QString errorBoxText(const QString &message)
{
    if (message.isEmpty() || message.back() <= QLatin1Char('.'))
        return message;
    return message + QLatin1Char('.');
}

void showError(const QString &message)
{
    runBox(QMessageBox::Critical, errorBoxText(message), QStringLiteral("errorDialog"));
}

} // namespace desktop
