// Test helpers for the game window: known secret words, dialogs answered from inside their loops, screen pixels.
#ifndef TESTS_WORDDUEL_MAIN_WINDOW_SUPPORT_H
#define TESTS_WORDDUEL_MAIN_WINDOW_SUPPORT_H

#include "game/random_source.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <vector>

class QTimer;

namespace wordduel {
class TForm1;
}

// Colours in failure messages as rgb(r, g, b).
inline void PrintTo(const QColor &colour, std::ostream *out)
{
    *out << "rgb(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}

namespace testing_support {

using wordduel::TForm1;

// Gives the scripted indexes in turn, starting over when they run out, so
// every round's words are known in advance.
class ScriptedRandom final : public game::RandomSource
{
public:
    explicit ScriptedRandom(std::vector<int> values)
        : m_values(std::move(values))
    {
    }
    void seedFromClock() override {}
    int below(int n) override;

private:
    std::vector<int> m_values;
    std::size_t m_next = 0;
};

// A temporary working directory, optionally holding a word file; the
// previous working directory comes back when it goes.
class WorkingDirectory
{
public:
    explicit WorkingDirectory(const QStringList &wordLines);
    WorkingDirectory(); // no word file at all
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory &) = delete;
    WorkingDirectory &operator=(const WorkingDirectory &) = delete;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// One modal dialog as the player saw it.
struct SeenDialog
{
    QString objectName;
    QString title;
    QString text;
    QImage screen; // the game window as flushed to the screen meanwhile
};

// Answers every modal dialog with its OK button from inside the dialog's own
// loop, recording its text and what the game window showed on screen.
class DialogWatcher : public QObject
{
public:
    explicit DialogWatcher(QObject *parent = nullptr);
    void watchWindow(TForm1 *window) { m_window = window; }

    std::vector<SeenDialog> seen;
    QStringList texts() const;

private:
    void poll();

    QTimer *m_timer = nullptr;
    TForm1 *m_window = nullptr;
};

// What the window's platform surface holds: the painted and flushed pixels,
// not a fresh rendering. Pending paints are delivered first.
QImage screenImage(TForm1 &window);
// Same, without delivering anything: for use inside a dialog's loop.
QImage flushedImage(TForm1 &window);

// The game window's ground: the classic desktop blue, on Windows the user's own desktop
// colour, read here from the system rather than through the game's colour table, or the
// classic blue again where the system's window text would not read on it.
QColor desktopColour();

// How many pixels of area have exactly the colour given.
int countPixels(const QImage &image, const QRect &area, const QColor &colour);

// A guess as a player makes it: select the input, type, click the button.
void typeAndGuess(TForm1 &window, int player, const QString &word);

// The secret words of the scripted rounds: the first round gives player 1
// "loved" and player 2 "motel", the next "appel" and "boter", then again.
inline const QStringList kWordLines{QStringLiteral("loved"), QStringLiteral("motel"),
                                    QStringLiteral("appel"), QStringLiteral("boter")};

// A shown game window over the word file above, with every dialog answered.
class GameWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<WorkingDirectory> directory;
    ScriptedRandom random{{0, 0, 2, 2}};
    std::unique_ptr<DialogWatcher> dialogs;
    std::unique_ptr<TForm1> window;
};

} // namespace testing_support

#endif
