// Reading the word file's lines into the slots, and drawing two different slots.
#include "game/word_list.h"

#include "game/io_error.h"
#include "game/random_source.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>

namespace game {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr char kEndOfFileMark = 26;

// Appends [begin, end) to line, leaving out every CR. A line that outgrows one
// chunk is given room for all the bytes still to come, so a single huge line
// is copied once instead of through a chain of doublings; the reservation is
// address space only until the bytes arrive.
class LineWriter
{
public:
    explicit LineWriter(const ByteSource &source)
        : m_source(source)
    {
    }

    void append(std::string &line, const char *begin, const char *end)
    {
        while (begin < end) {
            const void *cr = std::memchr(begin, '\r', static_cast<std::size_t>(end - begin));
            const char *stop = cr ? static_cast<const char *>(cr) : end;
            appendRaw(line, begin, stop);
            begin = cr ? stop + 1 : end;
        }
    }

    static void finish(std::string &line)
    {
        if (line.capacity() > 2 * line.size() + kChunkSize)
            line.shrink_to_fit();
    }

private:
    void appendRaw(std::string &line, const char *begin, const char *end)
    {
        const std::size_t count = static_cast<std::size_t>(end - begin);
        const std::size_t needed = line.size() + count;
        if (needed > line.capacity() && needed > kChunkSize)
            grow(line, needed);
        line.append(begin, count);
    }

    void grow(std::string &line, std::size_t needed)
    {
        std::size_t target = std::max(needed, 2 * line.capacity());
        if (const std::optional<std::uint64_t> remaining = m_source.remainingHint()) {
            const std::uint64_t most = needed + *remaining;
            if (most < std::numeric_limits<std::size_t>::max())
                target = std::max<std::size_t>(needed, static_cast<std::size_t>(most));
        }
        try {
            line.reserve(target);
        } catch (const std::exception &) {
            // Too much to set aside at once (bad_alloc or length_error): grow by halves.
            line.reserve(std::max(needed, line.capacity() + line.capacity() / 2));
        }
    }

    const ByteSource &m_source;
};

} // namespace

void readWordLines(ByteSource &source, WordList &list)
{
    for (std::string &slot : list)
        slot.clear();

    // Left uninitialised: every byte used is first written by the source.
    const std::unique_ptr<char[]> buffer(new char[kChunkSize]);
    LineWriter writer(source);
    std::size_t slot = 0;
    while (slot < kWordSlots) {
        const std::size_t count = source.read(buffer.get(), kChunkSize);
        if (count == 0)
            break;
        const char *cursor = buffer.get();
        const char *const end = cursor + count;
        while (cursor < end) {
            const void *lf = std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor));
            const char *lineEnd = lf ? static_cast<const char *>(lf) : end;
            const void *mark = std::memchr(cursor, kEndOfFileMark, static_cast<std::size_t>(lineEnd - cursor));
            if (mark) {
                writer.append(list[slot], cursor, static_cast<const char *>(mark));
                LineWriter::finish(list[slot]);
                return;
            }
            writer.append(list[slot], cursor, lineEnd);
            if (!lf)
                break;
            LineWriter::finish(list[slot]);
            if (++slot == kWordSlots)
                return;
            cursor = lineEnd + 1;
        }
    }
    if (slot < kWordSlots)
        LineWriter::finish(list[slot]);
}

void loadWordList(WordList &list, const FileOpener &opener, const std::string &fileName)
{
    if (!opener.fileExists(fileName))
        throw IoError(kIoFileNotOpen);
    const std::unique_ptr<ByteSource> source = opener.open(fileName);
    readWordLines(*source, list);
}

std::pair<SecretWord, SecretWord> pickSecretWords(const WordList &list, RandomSource &random)
{
    const int first = random.below(kDrawableSlots);
    // One draw over the other 1225 slots, shifted past the first: uniform
    // over every slot but the first, and it ends for every first index.
    int second = random.below(kDrawableSlots - 1);
    if (first < 0 || first >= kDrawableSlots || second < 0 || second >= kDrawableSlots - 1)
        throw std::out_of_range("random source gave an index outside its range");
    if (second >= first)
        ++second;
    return {list[static_cast<std::size_t>(first)], list[static_cast<std::size_t>(second)]};
}

} // namespace game
