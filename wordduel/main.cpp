// The game program's entry: everything happens in the start sequence.
#include "wordduel/start_sequence.h"

#include "desktop/application.h"
#include "desktop/running_mark.h"
#include "game/random_source.h"

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    desktop::markSuiteRunning();
    desktop::prepareApplication({VIJFRAAD_PROGRAM_NAME, VIJFRAAD_DESKTOP_FILE_NAME});
    game::ClockSeededRandom random;
    try {
        return wordduel::runStartSequence(argc, argv, random);
    } catch (const std::exception &error) {
        // Anything the windows did not report themselves ends the program plainly.
        std::fprintf(stderr, "wordduel: %s\n", error.what());
        return 1;
    }
}
