// The message dialog, the error box and the full-stop rule of its text.
#include "desktop/app_title.h"
#include "desktop/message_box.h"

#include "test_support.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersAboveIt)
{
    const struct
    {
        const char *message;
        const char *text;
    } cases[] = {
        {"abc", "abc."},     {"abc.", "abc."}, {"abc!", "abc!"}, {"", ""},
        {"x ", "x "},        {"x-", "x-"},     {"x,", "x,"},     {"x/", "x/."},
        {"nummer 5", "nummer 5."}, {"klaar?", "klaar?."}, {"(zie boven)", "(zie boven)"},
        {"fout:", "fout:."}, {"één", "één."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(desktop::errorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.text));
    }
}

namespace {

struct SeenDialog
{
    QString objectName;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    bool modal = false;
    QPoint centreOffset; // from the screen's centre
};

SeenDialog showAndDismiss(const std::function<void()> &show)
{
    SeenDialog seen;
    dismissNextModalDialog([&seen](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        ASSERT_NE(box, nullptr);
        seen.objectName = box->objectName();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
        seen.modal = box->isModal();
        seen.centreOffset = box->frameGeometry().center()
                            - box->screen()->availableGeometry().center();
    });
    show();
    return seen;
}

} // namespace

TEST(MessageDialog, ShowsThePlainTextWithoutIconUnderTheApplicationTitle)
{
    const QString text = QStringLiteral("<b>Vijf</b> & zes");
    const SeenDialog seen = showAndDismiss([&] { desktop::showMessage(text); });
    EXPECT_EQ(seen.objectName, QStringLiteral("messageDialog"));
    EXPECT_EQ(seen.title, desktop::applicationTitle());
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(seen.modal);
    EXPECT_LE(seen.centreOffset.manhattanLength(), 2);
}

TEST(ErrorBox, ShowsTheMessageWithAFullStopAndTheErrorIcon)
{
    const SeenDialog seen = showAndDismiss([] { desktop::showError(QStringLiteral("Kapot")); });
    EXPECT_EQ(seen.objectName, QStringLiteral("errorDialog"));
    EXPECT_EQ(seen.title, desktop::applicationTitle());
    EXPECT_EQ(seen.text, QStringLiteral("Kapot."));
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(seen.modal);
}
