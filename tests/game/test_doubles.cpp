// The test doubles of the game rules' tests.
#include "test_doubles.h"

#include "game/io_error.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace testing_support {

// The range is recorded before the queue is looked at, so ranges also shows a draw that found no
// value. Values are handed out as queued and not held against n, which lets a test script a draw
// outside the range. An empty queue marks the test failed but still returns 0, so the code under
// test runs on.
int ScriptedRandom::below(int n)
{
    ranges.push_back(n);
    if (m_values.empty()) {
        ADD_FAILURE() << "random source ran out of scripted values";
        return 0;
    }
    const int value = m_values.front();
    m_values.pop_front();
    return value;
}

void RecordingView::refresh()
{
    // Before attach there is nothing to copy: the refresh is still recorded, with the screen as it
    // was.
    if (m_session) {
        m_screen.board1 = m_session->board(1);
        m_screen.board2 = m_session->board(2);
        m_screen.input1 = m_session->inputText(1);
        m_screen.input2 = m_session->inputText(2);
        m_screen.score1 = m_session->scoreText(1);
        m_screen.score2 = m_session->scoreText(2);
        m_screen.enabled1 = m_session->guessEnabled(1);
        m_screen.enabled2 = m_session->guessEnabled(2);
    }
    effects.push_back({Effect::Refresh, {}, m_screen});
}

void RecordingView::showMessage(const std::string &text)
{
    effects.push_back({Effect::Message, text, m_screen});
}

void RecordingView::reportError(const std::string &message)
{
    effects.push_back({Effect::Error, message, m_screen});
}

std::vector<std::string> RecordingView::dialogs() const
{
    std::vector<std::string> out;
    for (const Effect &e : effects) {
        if (e.kind == Effect::Message || e.kind == Effect::Error)
            out.push_back(e.text);
    }
    return out;
}

std::vector<std::string> RecordingView::messages() const
{
    std::vector<std::string> out;
    for (const Effect &e : effects) {
        if (e.kind == Effect::Message)
            out.push_back(e.text);
    }
    return out;
}

namespace {

// Holds a reference to the file, not a copy, so the MemoryFiles that opened it must outlive it.
class MemorySource final : public game::ByteSource
{
public:
    explicit MemorySource(const MemoryFiles::File &file)
        : m_file(file)
    {
    }

    std::size_t read(char *buffer, std::size_t size) override
    {
        // The failure comes on the read after the last permitted byte: a limit of 7 first serves 7
        // bytes and then throws, a limit of 0 throws at once.
        if (m_file.failReadAfter && m_offset >= *m_file.failReadAfter)
            throw game::IoError(m_file.readError);
        std::size_t count = std::min(size, m_file.bytes.size() - m_offset);
        if (m_file.chunk)
            count = std::min(count, m_file.chunk);
        // Cannot wrap below zero, because the check above has already thrown once the offset
        // reaches the limit.
        if (m_file.failReadAfter)
            count = std::min(count, *m_file.failReadAfter - m_offset);
        std::memcpy(buffer, m_file.bytes.data() + m_offset, count);
        m_offset += count;
        return count;
    }

private:
    const MemoryFiles::File &m_file;
    std::size_t m_offset = 0;
};

} // namespace

std::unique_ptr<game::ByteSource> MemoryFiles::open(const std::string &name) const
{
    // An unknown name ends in std::out_of_range from at, not in an IoError.
    const File &file = m_files.at(name);
    if (file.openError)
        throw game::IoError(*file.openError);
    return std::make_unique<MemorySource>(file);
}

std::string wordFile(const std::map<int, std::string> &words, int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const auto found = words.find(i);
        // With {3: "appel"} and 5 lines the text is w0, w1, w2, appel, w4, each ended by a
        // newline. Keys outside 0 to lines - 1 are ignored.
        text += found != words.end() ? found->second : std::string("w").append(std::to_string(i));
        text += '\n';
    }
    return text;
}

} // namespace testing_support
