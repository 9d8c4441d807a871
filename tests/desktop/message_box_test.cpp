// The message dialog, the error box and the full-stop rule of its text.
#include "desktop/app_title.h"
#include "desktop/message_box.h"

#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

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

struct SeenDialog : SeenMessageBox
{
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    bool modal = false;
    QPoint centreOffset; // from the screen's centre
    int width = 0;
    bool textFitsOnOneLine = false;
    Qt::WindowFlags flags;
    QWidget *owner = nullptr;
    QWindow *transientParent = nullptr;
    QStringList fonts; // family and pixel size of the text and of each button, as used
    bool buttonsHaveIcons = false;
    bool minimisedStaysMinimised = false;
};

SeenDialog showAndDismiss(const std::function<void()> &show)
{
    SeenDialog seen;
    dismissNextMessageBox(seen, [&seen](QMessageBox *box) {
        seen.format = box->textFormat();
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
        seen.modal = box->isModal();
        seen.centreOffset = box->frameGeometry().center()
                            - box->screen()->availableGeometry().center();
        seen.width = box->frameGeometry().width();
        seen.flags = box->windowFlags();
        seen.owner = box->parentWidget();
        seen.transientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        QList<QWidget *> texts;
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text() == box->text()) {
                texts << label;
                seen.textFitsOnOneLine = label->width() >= label->fontMetrics().horizontalAdvance(box->text());
            }
        }
        for (QAbstractButton *button : box->buttons()) {
            texts << button;
            seen.buttonsHaveIcons = seen.buttonsHaveIcons || !button->icon().isNull();
        }
        for (const QWidget *widget : texts) {
            const QFontInfo used(widget->font());
            seen.fonts << QStringLiteral("%1 %2").arg(used.family()).arg(used.pixelSize());
        }
        box->setWindowState(Qt::WindowMinimized);
        seen.minimisedStaysMinimised = box->isMinimized();
    });
    show();
    return seen;
}

} // namespace

TEST(MessageDialog, ShowsThePlainTextWithoutIconUnderTheApplicationTitle)
{
    const QString text = QStringLiteral("<b>Vijf</b> & zes");
    const SeenDialog seen = showAndDismiss([&] { desktop::showMessageBox(text); });
    EXPECT_EQ(seen.objectName, QStringLiteral("messageDialog"));
    EXPECT_EQ(seen.title, desktop::applicationTitle());
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(seen.modal);
    EXPECT_LE(seen.centreOffset.manhattanLength(), 2);
}

// A held Enter clicked the button that brought the box up; its repeats, which reach the
// box's focused OK button, must leave the box for the player to read. A fresh press answers.
TEST(Dialogs, AreAnsweredByAFreshEnterNotByAHeldOnesRepeats)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "keypad Enter");
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        bool openAfterRepeats = false;
        bool closedByFreshPress = false;
        dismissNextModalDialog([&](QWidget *box) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
            for (int i = 0; i < 5; ++i) {
                QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), /*autorep=*/true);
                QApplication::sendEvent(target, &repeat);
            }
            QApplication::processEvents();
            openAfterRepeats = box->isVisible();
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(target, &press);
            QApplication::processEvents();
            closedByFreshPress = !box->isVisible();
        });
        desktop::showMessageBox(QStringLiteral("Houd vast"));
        EXPECT_TRUE(openAfterRepeats) << "the repeats answered the box";
        EXPECT_TRUE(closedByFreshPress) << "a fresh press did not answer the box";
    }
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

namespace {

// A style of the kind many desktops use, which decorates dialog buttons with theme icons.
class ButtonIconStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Puts ButtonIconStyle in place for one test and the application's own style back after.
class ButtonIconStyleInUse
{
public:
    ButtonIconStyleInUse()
        : m_styleName(QApplication::style()->name())
    {
        QApplication::setStyle(new ButtonIconStyle(QStyleFactory::create(m_styleName)));
    }
    ~ButtonIconStyleInUse() { QApplication::setStyle(QStyleFactory::create(m_styleName)); }

private:
    QString m_styleName;
};

} // namespace

TEST(Dialogs, AreModalDialogsWithoutMinimiseOrMaximiseWideEnoughForTheirCaption)
{
    const ButtonIconStyleInUse style;
    const QString longText = QStringLiteral(
            "Cannot open file /een/heel/lange/map/met/nog/meer/mappen/daarin/Startbeeld.bmp: "
            "No such file or directory");
    const struct
    {
        const char *what;
        std::function<void()> show;
        bool wider;
    } cases[] = {
        {"short message", [] { desktop::showMessageBox(QStringLiteral("Gelijkspel")); }, false},
        {"short error", [] { desktop::showError(QStringLiteral("I/O error 103")); }, false},
        {"long error", [&] { desktop::showError(longText); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const SeenDialog seen = showAndDismiss(c.show);
        EXPECT_EQ(seen.flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(seen.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(seen.flags & Qt::WindowTitleHint);
        EXPECT_FALSE(seen.flags & Qt::WindowStaysOnTopHint); // nothing of the program stays on top
        EXPECT_GE(seen.width, desktop::kMinimumDialogWidth);
        if (c.wider) {
            EXPECT_GT(seen.width, desktop::kMinimumDialogWidth + 100);
        }
        EXPECT_TRUE(seen.textFitsOnOneLine || c.wider);
        EXPECT_LE(seen.centreOffset.manhattanLength(), 2);
        EXPECT_EQ(seen.fonts.join(QStringLiteral(", ")).toStdString(),
                  "Liberation Sans 11, Liberation Sans 11"); // the text, then the one button
        EXPECT_FALSE(seen.buttonsHaveIcons);
        // Minimised, a modal dialog would block a program that shows nothing.
        EXPECT_FALSE(seen.minimisedStaysMinimised);
        EXPECT_EQ(seen.owner, nullptr); // no window of the program is shown
    }
}

namespace {

// Every size a message box is given, with the narrowest it allows itself to be while it
// is shown, and the narrowest its window asks to be as that window is put on the screen
// (on X11 the minimum of the size hints the window manager reads at the map).
class BoxSizeRecorder : public QObject
{
public:
    struct Size
    {
        int width;
        int minimumWidth;
        bool shown;
    };

    BoxSizeRecorder() { QCoreApplication::instance()->installEventFilter(this); }
    ~BoxSizeRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }

    std::vector<Size> sizes;
    std::vector<int> minimumWidthsAtMap;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            if (const auto *box = qobject_cast<QMessageBox *>(watched)) {
                sizes.push_back({static_cast<QResizeEvent *>(event)->size().width(),
                                 box->minimumWidth(), box->isVisible()});
            }
        } else if (event->type() == QEvent::Show && watched->isWindowType()) {
            // Sent to a window just before the window system is asked to show it.
            const auto *window = static_cast<QWindow *>(watched);
            for (const QWidget *widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<const QMessageBox *>(widget) && widget->windowHandle() == window)
                    minimumWidthsAtMap.push_back(window->minimumWidth());
            }
        }
        return false;
    }
};

} // namespace

TEST(Dialogs, AreWideEnoughFromTheirFirstSizeOnWhateverHappensOnTheScreen)
{
    // On X11 the box lays itself out again once it is mapped; a late font does the same.
    const struct
    {
        const char *what;
        std::function<void(QWidget *)> onScreen;
    } happenings[] = {
        {"laid out again", [](QWidget *) {}},
        {"text in a narrower font",
         [](QWidget *box) {
             for (QLabel *label : box->findChildren<QLabel *>())
                 label->setFont(QFont(label->font().family(), 6));
         }},
    };
    const struct
    {
        const char *what;
        std::function<void()> show;
    } boxes[] = {
        {"short message", [] { desktop::showMessageBox(QStringLiteral("Gelijkspel")); }},
        {"short error", [] { desktop::showError(QStringLiteral("I/O error 103")); }},
    };
    for (const auto &box : boxes) {
        for (const auto &happening : happenings) {
            SCOPED_TRACE(std::string(box.what) + ", " + happening.what);
            const BoxSizeRecorder recorder;
            dismissNextModalDialog([&happening](QWidget *shown) {
                happening.onScreen(shown);
                QCoreApplication::postEvent(shown, new QEvent(QEvent::LayoutRequest));
                QCoreApplication::sendPostedEvents(shown, QEvent::LayoutRequest);
            });
            box.show();
            ASSERT_FALSE(recorder.sizes.empty());
            for (const BoxSizeRecorder::Size &size : recorder.sizes) {
                EXPECT_GE(size.width, desktop::kMinimumDialogWidth);
                if (size.shown) {
                    EXPECT_GE(size.minimumWidth, desktop::kMinimumDialogWidth);
                }
            }
            ASSERT_EQ(recorder.minimumWidthsAtMap.size(), 1U);
            EXPECT_GE(recorder.minimumWidthsAtMap.front(), desktop::kMinimumDialogWidth);
        }
    }
}

TEST(Dialogs, BelongToTheShownMainWindowAndRiseAboveAStayOnTopWindow)
{
    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Vijfraad"));
    mainWindow.resize(300, 200);
    QWidget splash(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash.resize(100, 100);

    // Neither shown: the dialog belongs to nothing and keeps to the ordinary layer.
    SeenDialog seen = showAndDismiss([] { desktop::showMessageBox(QStringLiteral("Vul letters in")); });
    EXPECT_EQ(seen.owner, nullptr);
    EXPECT_FALSE(seen.flags & Qt::WindowStaysOnTopHint);

    // The splash alone: the box must show above it, yet it is no window to belong to.
    splash.show();
    seen = showAndDismiss([] { desktop::showError(QStringLiteral("I/O error 103")); });
    EXPECT_EQ(seen.owner, nullptr);
    EXPECT_TRUE(seen.flags & Qt::WindowStaysOnTopHint);

    // Both: transient for the main window, still above the splash.
    mainWindow.show();
    seen = showAndDismiss([] { desktop::showMessageBox(QStringLiteral("Speler 1 wint")); });
    EXPECT_EQ(seen.owner, &mainWindow);
    EXPECT_EQ(seen.transientParent, mainWindow.windowHandle());
    EXPECT_TRUE(seen.flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(seen.flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_LE(seen.centreOffset.manhattanLength(), 2); // the screen's centre, not the window's

    // The splash gone: only the main window.
    splash.hide();
    seen = showAndDismiss([] { desktop::showMessageBox(QStringLiteral("Gelijkspel")); });
    EXPECT_EQ(seen.owner, &mainWindow);
    EXPECT_FALSE(seen.flags & Qt::WindowStaysOnTopHint);
}
