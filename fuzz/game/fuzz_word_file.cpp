// Feeds arbitrary bytes, in reads of arbitrary sizes, to the word-file reader and checks its promises.
#include "game/io_error.h"
#include "game/word_list.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class FuzzSource final : public game::ByteSource
{
public:
    FuzzSource(const std::uint8_t *data, std::size_t size, std::size_t chunk, bool hint)
        : m_data(data)
        , m_size(size)
        , m_chunk(chunk)
        , m_hint(hint)
    {
    }

    std::size_t read(char *buffer, std::size_t size) override
    {
        const std::size_t count = std::min({size, m_chunk, m_size - m_offset});
        std::memcpy(buffer, m_data + m_offset, count);
        m_offset += count;
        return count;
    }

    std::optional<std::uint64_t> remainingHint() const override
    {
        if (!m_hint)
            return std::nullopt;
        return m_size - m_offset;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_chunk;
    bool m_hint;
    std::size_t m_offset = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks how the bytes arrive, so lines straddle reads in every way.
    const std::size_t chunk = (data[0] & 0x7f) + 1;
    const bool hint = (data[0] & 0x80) != 0;
    ++data;
    --size;

    FuzzSource source(data, size, chunk, hint);
    auto list = std::make_unique<game::WordList>();
    game::readWordLines(source, *list);

    std::size_t stored = 0;
    for (const std::string &slot : *list) {
        stored += slot.size();
        if (slot.find_first_of("\r\n\x1a") != std::string::npos)
            std::abort();
    }
    if (stored > size)
        std::abort();
    // Without CR or Ctrl-Z in the data, the first line comes back whole.
    const std::uint8_t *lf = static_cast<const std::uint8_t *>(std::memchr(data, '\n', size));
    const std::size_t firstLength = lf ? static_cast<std::size_t>(lf - data) : size;
    if (!std::memchr(data, '\r', firstLength) && !std::memchr(data, 0x1a, firstLength)
        && (*list)[0] != std::string(reinterpret_cast<const char *>(data), firstLength))
        std::abort();
    return 0;
}
