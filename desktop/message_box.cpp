// Builds the two modal dialogs every program uses to talk to the player.
#include "desktop/message_box.h"

#include "desktop/app_title.h"
#include "desktop/application.h"
#include "desktop/fonts.h"
#include "desktop/window_hints.h"
#include "desktop/work_area.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include <memory>

namespace desktop {

namespace {

// The designed "MS Sans Serif" height of every dialog text.
constexpr int kDialogFontHeight = 11;
// Moves made to bring the frame to the centre; a window manager that keeps placing the
// window elsewhere is not fought for ever.
constexpr int kMaxPlacements = 4;

// The program's main window while it is on the screen: the one ordinary top-level
// window. The splash (a tool window) and other dialogs do not count.
QWidget *visibleProgramWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Window)
            return widget;
    }
    return nullptr;
}

// A window that stays on top would hide a dialog of the ordinary layer.
bool stayOnTopWindowShown()
{
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    }
    return false;
}

// A frame is not known before the window manager has framed the window; until then the
// frame of another of the program's windows is the best guess at it.
QMargins frameGuess(const QWidget *dialog)
{
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget == dialog || !widget->isVisible())
            continue;
        const QRect frame = widget->frameGeometry();
        const QRect client = widget->geometry();
        if (frame != client)
            return {client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom()};
    }
    return {};
}

bool isEnter(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

class MessageDialog : public QMessageBox
{
public:
    MessageDialog(Icon icon, const QString &text, const QString &objectName, QWidget *owner,
                  Qt::WindowFlags flags)
        // An owner makes the dialog transient for that window, so the window manager
        // keeps the two together; where it is put is decided below, not by the owner.
        : QMessageBox(icon, applicationTitle(), text, QMessageBox::Ok, owner)
    {
        setObjectName(objectName);
        // The text is the program's own words, never markup to interpret.
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::ApplicationModal);

        const QFont font = sansSerifFont(kDialogFontHeight);
        setFont(font);
        // The style may give message texts and buttons a font of their own class.
        for (QLabel *label : findChildren<QLabel *>())
            label->setFont(font);
        for (QAbstractButton *button : buttons()) {
            button->setFont(font);
            // Styles that decorate dialog buttons give OK a theme icon.
            button->setIcon(QIcon());
        }
        // The OK button takes Enter itself, before the box sees it.
        for (QAbstractButton *button : buttons())
            button->installEventFilter(this);
        // Last: the box puts back flags of its own while it is being set up.
        setWindowFlags(flags);
        reserveMinimumWidth();
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (QWindow *window = windowHandle())
            window->installEventFilter(this);
        // A frame that comes or changes once the box is on the screen moves the box
        // back to the centre, however many placements were made before.
        if (!m_frameWatch) {
            m_frameWatch = watchFrameExtents(*this, [this] {
                if (m_exposed)
                    placeAtScreenCentre({}, Placement::Always);
            });
        }
        placeAtScreenCentre(frameGuess(this));
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QMessageBox::resizeEvent(event);
        if (m_exposed)
            placeAtScreenCentre({});
    }

    // Until the window is on the screen, moves only echo the placement made on showing.
    void moveEvent(QMoveEvent *event) override
    {
        QMessageBox::moveEvent(event);
        if (m_exposed)
            placeAtScreenCentre({});
    }

    // A window manager frames the window before it maps it, so the frame is known by
    // the time the window is first exposed; the client need not move when it is framed,
    // so no move event can be relied on to tell.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (isRepeatedEnter(event))
            return true;
        if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
            m_exposed = true;
            placeAtScreenCentre({});
        }
        return QMessageBox::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (isRepeatedEnter(event))
            return;
        QMessageBox::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent *event) override
    {
        isRepeatedEnter(event);
        QMessageBox::keyReleaseEvent(event);
    }

    void changeEvent(QEvent *event) override
    {
        QMessageBox::changeEvent(event);
        // A window manager may minimise a dialog whatever the dialog asks for; a modal
        // dialog nobody can see would leave the program unusable, so it comes back.
        if (event->type() == QEvent::WindowStateChange && isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
    }

private:
    // QMessageBox fixes its own size to what its layout needs as it is shown, and again
    // each time the layout is redone, which may be after the window is mapped. Widening
    // the box after it did so would first tell the window manager the narrower fixed size,
    // and which of the two sizes stays depends on the order the window manager and the box
    // see each other's changes. The button row spans the whole box, so asking it for the
    // width makes every size the box fixes for itself wide enough, from the first one on.
    void reserveMinimumWidth()
    {
        auto *buttonRow = findChild<QDialogButtonBox *>();
        const QLayout *grid = layout();
        if (!buttonRow || !grid)
            return;
        ensurePolished();
        const QMargins around = contentsMargins() + grid->contentsMargins();
        buttonRow->setMinimumWidth(kMinimumDialogWidth - around.left() - around.right());
    }

    enum class Placement { WithinLimit, Always };

    // Moves the window so that its frame sits in the work area's centre. guessedFrame
    // stands in for a frame the window manager has not reported yet.
    void placeAtScreenCentre(const QMargins &guessedFrame, Placement placement = Placement::WithinLimit)
    {
        const QWindow *window = windowHandle();
        const QScreen *screen = this->screen();
        if (!isVisible() || !window || !screen
            || (placement == Placement::WithinLimit && m_placements >= kMaxPlacements))
            return;
        // Read from the window itself: the widget's copy of the frame is updated only
        // when the window moves.
        const QMargins reported = window->frameMargins();
        const QMargins frameMargins = reported.isNull() ? guessedFrame : reported;
        const QRect client = geometry();
        const QRect frame = client.marginsAdded(frameMargins);
        const QRect area = workArea(screen);
        // A frame larger than the work area would be centred out over its edges; its
        // caption and button must stay where they can be reached.
        const QPoint centred(area.x() + (area.width() - frame.width()) / 2,
                             area.y() + (area.height() - frame.height()) / 2);
        const QPoint target = fitInside(QRect(centred, frame.size()), area).topLeft();
        if (frame.topLeft() == target)
            return;
        ++m_placements;
        setGeometry(QRect(target + QPoint(frameMargins.left(), frameMargins.top()), client.size()));
    }

    // The key that clicked the button which brought the box up, still held: its repeats
    // must not answer the box before the player has read it; only a fresh press does. The
    // X server sends each repeat as a release and a press at the same moment, which Qt
    // marks as a repeat only where it reads both together; on a busy machine it may not,
    // so a press within a few milliseconds of the last release counts as a repeat too. No
    // hand releases and presses a key that fast.
    bool isRepeatedEnter(const QEvent *event)
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (!isEnter(key))
            return false;
        if (event->type() == QEvent::KeyRelease) {
            m_lastEnterRelease = key.timestamp();
            m_enterReleased = true;
            return false;
        }
        return key.isAutoRepeat()
               || (m_enterReleased && key.timestamp() - m_lastEnterRelease <= kRepeatGapMs);
    }

    static constexpr quint64 kRepeatGapMs = 5;
    quint64 m_lastEnterRelease = 0;
    bool m_enterReleased = false;
    int m_placements = 0;
    bool m_exposed = false;
    std::unique_ptr<QAbstractNativeEventFilter> m_frameWatch;
};

void runBox(QMessageBox::Icon icon, const QString &text, const QString &objectName)
{
    // A box may come before the program has set up its fonts and icon.
    installFonts();
    installApplicationIcon();
    // A dialog to the window manager that offers neither minimise nor maximise.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Above the stay-on-top splash too: a report that cannot be seen is not made.
    if (stayOnTopWindowShown())
        flags |= Qt::WindowStaysOnTopHint;
    MessageDialog box(icon, text, objectName, visibleProgramWindow(), flags);
    box.exec();
}

} // namespace

void showMessageBox(const QString &text)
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
