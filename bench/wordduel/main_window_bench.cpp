// Times one guess through the real game window, offscreen: click, mark, redraw, flush.
#include "wordduel/main_window.h"

#include "desktop/fonts.h"
#include "game/random_source.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using wordduel::TForm1;

namespace {

// A full word list in a scratch working directory; no word in it is "qqqqq",
// so every timed guess is wrong and opens no message.
class Scene
{
public:
    Scene()
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
        QFile words(QStringLiteral("vijfletters.txt"));
        if (words.open(QIODevice::WriteOnly)) {
            for (int i = 0; i < 1227; ++i)
                words.write(QStringLiteral("w%1\n").arg(i, 4, 10, QLatin1Char('0')).toLatin1());
        }
        words.close();
        window = std::make_unique<TForm1>(m_random);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the game window was never shown");
    }
    ~Scene()
    {
        window.reset();
        QDir::setCurrent(m_previous);
    }

    // Back to player 1's turn with a wrong guess typed; not timed.
    void prepareGuess()
    {
        QTest::mouseClick(window->button(4), Qt::LeftButton);
        QLineEdit *edit = window->edit(1);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("qqqqq"));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TForm1> window;

private:
    QTemporaryDir m_dir;
    QString m_previous;
    game::ClockSeededRandom m_random;
};

// Times player 1's wrong guess, from the click through whatever paint follows.
// A template, so no call through a std::function is timed with the guess.
template <typename Paint>
void timeGuesses(benchmark::State &state, Paint paint)
{
    Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.prepareGuess();
        state.ResumeTiming();
        QTest::mouseClick(scene.window->button(1), Qt::LeftButton);
        paint(*scene.window);
    }
}

// The real path: the click marks the board, and the pending paints of the
// changed controls are delivered and flushed, as the event loop would.
void BM_GuessUntilPainted(benchmark::State &state)
{
    timeGuesses(state, [](TForm1 &) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_GuessUntilPainted)->Unit(benchmark::kMicrosecond);

// The worst case: after the click the whole window is painted again.
void BM_GuessWithFullRepaint(benchmark::State &state)
{
    timeGuesses(state, [](TForm1 &window) { window.repaint(); });
}
BENCHMARK(BM_GuessWithFullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // A benchmark needs no visible window; offscreen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    desktop::installFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
