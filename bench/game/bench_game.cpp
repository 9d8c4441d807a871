// Word-file loading beside its floor (one read(2) and a split at LF), and a twelve-guess round.
#include "game/game_session.h"
#include "game/game_view.h"
#include "game/random_source.h"
#include "game/word_list.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Compares loadWordList with a minimal reader on two inputs, the bundled list and a generated 64
// MiB file without a line end, and times rounds of play with the view and random source stubbed
// out. Inputs are set up before the timed loops, and a loader and its floor share one loop shape,
// so the gap between them is the loader's own cost. Two command-line switches replace the timing
// with a single load whose memory growth is printed.
const std::string kBundled = VIJFRAAD_DATA_DIR "/vijfletters.txt";

const std::string &hugeLineFile()
{
    // Initialised on the first call only, so the file is written once per run. The stream closes
    // as the lambda returns, before a caller can open the file.
    static const std::string path = [] {
        const std::string name = (std::filesystem::temp_directory_path() / "bench-huge-line.txt").string();
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        const std::string block(1 << 20, 'q');
        // 64 blocks of 1 MiB with no LF make one line of 67,108,864 bytes; the SetBytesProcessed
        // calls and fileMiB repeat this size and must change with it.
        for (int i = 0; i < 64; ++i)
            out << block;
        return name;
    }();
    return path;
}

// The least any reader must do: one read(2) of the whole file, then a copy of
// each line into its slot.
void floorLoad(const std::string &path, game::WordList &list)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    struct stat info {};
    ::fstat(fd, &info);
    std::vector<char> buffer(static_cast<std::size_t>(info.st_size));
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    if (got != static_cast<ssize_t>(buffer.size()))
        throw std::runtime_error("short read");
    const char *cursor = buffer.data();
    const char *const end = cursor + buffer.size();
    // Every slot is assigned, even past the end of the text, where memchr searches zero bytes and
    // the slot becomes empty. The text ab, LF, cd gives ab, cd, then empty slots; lines beyond the
    // last slot are dropped.
    for (std::size_t slot = 0; slot < list.size(); ++slot) {
        const void *lf = std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor));
        const char *lineEnd = lf ? static_cast<const char *>(lf) : end;
        list[slot].assign(cursor, lineEnd);
        cursor = lf ? lineEnd + 1 : end;
    }
}

// Ignores the name it is asked for and answers with m_path, so the loader reads the chosen file
// while the working directory stays as it is.
class ChdirOpener final : public game::FileOpener
{
public:
    explicit ChdirOpener(std::string path)
        : m_path(std::move(path))
    {
    }
    bool fileExists(const std::string &) const override { return game::systemFileOpener().fileExists(m_path); }
    std::unique_ptr<game::ByteSource> open(const std::string &) const override
    {
        return game::systemFileOpener().open(m_path);
    }

private:
    std::string m_path;
};

void BM_LoadBundled(benchmark::State &state)
{
    const ChdirOpener opener(kBundled);
    for (auto _ : state) {
        // Allocated and freed inside the timed loop, as in the floor benchmarks, so that cost
        // weighs equally on both sides.
        auto list = std::make_unique<game::WordList>();
        game::loadWordList(*list, opener);
        benchmark::DoNotOptimize(list->data());
    }
}
BENCHMARK(BM_LoadBundled);

void BM_FloorBundled(benchmark::State &state)
{
    for (auto _ : state) {
        auto list = std::make_unique<game::WordList>();
        floorLoad(kBundled, *list);
        benchmark::DoNotOptimize(list->data());
    }
}
BENCHMARK(BM_FloorBundled);

void BM_LoadHugeLine(benchmark::State &state)
{
    const ChdirOpener opener(hugeLineFile());
    for (auto _ : state) {
        auto list = std::make_unique<game::WordList>();
        game::loadWordList(*list, opener);
        benchmark::DoNotOptimize(list->data());
    }
    state.SetBytesProcessed(state.iterations() * (64 << 20));
}
BENCHMARK(BM_LoadHugeLine)->Unit(benchmark::kMillisecond);

void BM_FloorHugeLine(benchmark::State &state)
{
    const std::string &path = hugeLineFile();
    for (auto _ : state) {
        auto list = std::make_unique<game::WordList>();
        floorLoad(path, *list);
        benchmark::DoNotOptimize(list->data());
    }
    state.SetBytesProcessed(state.iterations() * (64 << 20));
}
BENCHMARK(BM_FloorHugeLine)->Unit(benchmark::kMillisecond);

class NullView final : public game::GameView
{
public:
    void refresh() override {}
    void showMessage(const std::string &) override {}
    void reportError(const std::string &) override {}
    void quit() override {}
};

// Draws the same two slots every round so the twelve guesses always miss.
class FixedRandom final : public game::RandomSource
{
public:
    void seedFromClock() override {}
    int below(int) override { return 0; }
};

void BM_TwelveGuessRound(benchmark::State &state)
{
    NullView view;
    FixedRandom random;
    const ChdirOpener opener(kBundled);
    // Declared last and so destroyed first, while the view, random source and opener it was given
    // still exist.
    game::GameSession session(view, random, opener);
    session.FormCreate();
    const char *guesses[] = {"appel", "lepel", "model", "kater", "zucht", "fiets"};
    for (auto _ : state) {
        session.Button4Click();
        for (const char *guess : guesses) {
            session.setInputText(1, guess);
            session.Button1Click();
            session.setInputText(2, guess);
            session.Button2Click();
        }
        benchmark::DoNotOptimize(&session.board(2));
    }
}
BENCHMARK(BM_TwelveGuessRound);

long peakRssKiB()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux reports this in KiB. It is a high-water mark that never falls, so a load staying below
    // an earlier peak shows no growth.
    return usage.ru_maxrss;
}

// Run alone, so the process's peak belongs to this one load.
int reportPeakMemory(bool floor)
{
    const std::string &path = hugeLineFile();
    // Read after the file is written, so that work belongs to the baseline. The floor holds its 64
    // MiB buffer and the copy in slot 0 together, so about 2x is expected of it.
    const long before = peakRssKiB();
    auto list = std::make_unique<game::WordList>();
    if (floor)
        floorLoad(path, *list);
    else
        game::loadWordList(*list, ChdirOpener(path));
    const long after = peakRssKiB();
    const double fileMiB = 64.0;
    const double grownMiB = static_cast<double>(after - before) / 1024.0;
    std::printf("%s: peak resident growth %.1f MiB for a %.0f MiB one-line file (%.2fx its size)\n",
                floor ? "floor" : "loadWordList", grownMiB, fileMiB, grownMiB / fileMiB);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        // Handled before the library starts, so no benchmark can raise the peak first.
        if (std::strcmp(argv[i], "--peak-memory") == 0)
            return reportPeakMemory(false);
        if (std::strcmp(argv[i], "--peak-memory-floor") == 0)
            return reportPeakMemory(true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
