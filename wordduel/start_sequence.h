// The program's start: the application, the splash window, the main window and the message loop, in that order.
#ifndef WORDDUEL_START_SEQUENCE_H
#define WORDDUEL_START_SEQUENCE_H

#include <functional>
#include <memory>
#include <optional>

namespace game {
class RandomSource;
}

namespace wordduel {

class TForm1;
class TForm2;

// The moments a watcher is told about, each right after the step it names.
enum class StartStep {
    ApplicationInitialised,
    SplashCreated,
    SplashShown,
    MainWindowCreated,
    LoopStarting,
    LoopEnded,
};

struct StartOptions
{
    // Empty: the splash's own four seconds.
    std::optional<int> splashLifetimeMs;
    // Builds the main window; empty: TForm1 over the files in the working directory.
    std::function<std::unique_ptr<TForm1>(game::RandomSource &)> createMainWindow;
    // Told after each step; splash is null once the splash window has gone.
    std::function<void(StartStep, TForm2 *splash)> watchStep;
};

// Runs the program from the application's start to the end of its message loop and
// returns the loop's exit code. The main window draws its words from random, which
// must outlive the call.
int runStartSequence(int &argc, char **argv, game::RandomSource &random,
                     const StartOptions &options = {});

} // namespace wordduel

#endif
