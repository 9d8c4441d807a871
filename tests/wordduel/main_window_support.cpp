// Test helpers for the game window: scripted draws, a temporary word file, a dialog answerer.
#include "main_window_support.h"

#include "wordduel/kit/colour_contrast.h"
#include "wordduel/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace testing_support {

// Draws walk the list by position and wrap with the modulo: with {0, 0, 2, 2} the fifth call gives
// 0 again. A value that is not below n throws instead of being folded into range, so a script that
// no longer fits its word list is noticed.
int ScriptedRandom::below(int n)
{
    if (m_values.empty())
        throw std::logic_error("no scripted values");
    const int value = m_values[m_next++ % m_values.size()];
    if (value >= n)
        throw std::logic_error("scripted value out of range");
    return value;
}

WorkingDirectory::WorkingDirectory()
    : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
        throw std::runtime_error("cannot enter a temporary directory");
}

// Once the delegated constructor has returned, the object counts as constructed, so a throw from
// this body still runs the destructor and restores the previous directory.
WorkingDirectory::WorkingDirectory(const QStringList &wordLines)
    : WorkingDirectory()
{
    QFile file(m_dir.filePath(QStringLiteral("vijfletters.txt")));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the word file");
    file.write(wordLines.join(QLatin1Char('\n')).toLatin1() + '\n');
}

WorkingDirectory::~WorkingDirectory()
{
    // This runs before m_dir is destroyed, so the temporary directory is no longer the current one
    // when it is removed; Windows refuses to delete a current directory.
    QDir::setCurrent(m_previous);
}

DialogWatcher::DialogWatcher(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    // Polling, not waiting: the timer only lets the test act inside the
    // dialog's loop, whenever that loop runs.
    m_timer->setInterval(1);
    connect(m_timer, &QTimer::timeout, this, &DialogWatcher::poll);
    m_timer->start();
}

QStringList DialogWatcher::texts() const
{
    QStringList result;
    for (const SeenDialog &dialog : seen)
        result << dialog.text;
    return result;
}

void DialogWatcher::poll()
{
    // The cast gives null both when no modal widget is open and when it is not a message box;
    // either way this tick does nothing.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    SeenDialog dialog{box->objectName(), box->windowTitle(), box->text(), {}};
    if (m_window)
        dialog.screen = flushedImage(*m_window);
    // Recorded before the click, because the click ends the dialog's loop and the test may then
    // read the list.
    seen.push_back(dialog);
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

QImage flushedImage(TForm1 &window)
{
    return window.screen()->grabWindow(window.winId()).toImage();
}

QImage screenImage(TForm1 &window)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return flushedImage(window);
}

QColor desktopColour()
{
#ifdef _WIN32
    const auto system = [](int index) {
        const COLORREF colour = ::GetSysColor(index);
        return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    };
    return wordduel::readableDesktopColour(system(COLOR_BACKGROUND), system(COLOR_WINDOWTEXT));
#else
    return QColor(58, 110, 165);
#endif
}

int countPixels(const QImage &image, const QRect &area, const QColor &colour)
{
    int count = 0;
    // QRect's bottom() and right() are inclusive, hence <=: a 52 by 48 area visits 2496 pixels.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}

void typeAndGuess(TForm1 &window, int player, const QString &word)
{
    QLineEdit *edit = window.edit(player);
    edit->setFocus();
    // With everything selected, the first key typed replaces the old text; an empty word has no
    // keys, so Delete clears the selection instead.
    edit->selectAll();
    if (word.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, word);
    QTest::mouseClick(window.button(player), Qt::LeftButton);
}

void GameWindowTest::SetUp()
{
    directory = std::make_unique<WorkingDirectory>(kWordLines);
    dialogs = std::make_unique<DialogWatcher>();
    window = std::make_unique<TForm1>(random);
    dialogs->watchWindow(window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void GameWindowTest::TearDown()
{
    // The window goes first, while the watcher holding a raw pointer to it is still alive, and the
    // working directory is restored last.
    window.reset();
    dialogs.reset();
    directory.reset();
}

} // namespace testing_support
