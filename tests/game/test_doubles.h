// Stand-ins for the session's outside world: a scripted random source, a recording view, in-memory files.
#pragma once

#include "game/game_session.h"
#include "game/game_view.h"
#include "game/io_error.h"
#include "game/random_source.h"
#include "game/word_file.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Gives the queued values in order and fails the test when it runs dry.
class ScriptedRandom final : public game::RandomSource
{
public:
    ScriptedRandom(std::initializer_list<int> values = {})
        : m_values(values)
    {
    }
    void push(int value) { m_values.push_back(value); }
    void seedFromClock() override { ++seeds; }
    int below(int n) override;

    int seeds = 0;
    std::vector<int> ranges;

private:
    std::deque<int> m_values;
};

// What the players would have seen at one moment.
struct Snapshot
{
    game::PlayerBoard board1, board2;
    std::string input1, input2, score1, score2;
    bool enabled1 = false, enabled2 = false;
};

struct Effect
{
    enum Kind { Refresh, Message, Error, Quit } kind;
    std::string text;
    Snapshot seen; // the state as last refreshed when the effect happened
};

// Records every effect in order, with the screen as it was last refreshed.
class RecordingView final : public game::GameView
{
public:
    void attach(const game::GameSession &session) { m_session = &session; }
    void refresh() override;
    void showMessage(const std::string &text) override;
    void reportError(const std::string &message) override;
    void quit() override { effects.push_back({Effect::Quit, {}, m_screen}); }

    // Messages and errors only, in order.
    std::vector<std::string> dialogs() const;
    std::vector<std::string> messages() const;
    void clear() { effects.clear(); }

    std::vector<Effect> effects;

private:
    const game::GameSession *m_session = nullptr;
    Snapshot m_screen;
};

// Files held in memory, with injectable failures of the open and of a read.
class MemoryFiles final : public game::FileOpener
{
public:
    struct File
    {
        File(std::string content = {})
            : bytes(std::move(content))
        {
        }
        std::string bytes;
        std::optional<int> openError;                // errno-style runtime code thrown by open
        std::optional<std::size_t> failReadAfter;    // bytes served before a read fails
        int readError = game::kIoReadFault;
        std::size_t chunk = 0;                       // largest read served at once; 0 = any
    };

    void put(const std::string &name, File file) { m_files[name] = std::move(file); }
    void put(const std::string &name, std::string bytes) { m_files[name] = File{std::move(bytes)}; }
    bool fileExists(const std::string &name) const override { return m_files.count(name) != 0; }
    std::unique_ptr<game::ByteSource> open(const std::string &name) const override;

private:
    std::map<std::string, File> m_files;
};

// A word file whose line i (0-based) holds the word given, other lines "w" + number.
std::string wordFile(const std::map<int, std::string> &words, int lines = static_cast<int>(game::kWordSlots));

} // namespace testing_support
