// How a fuzz input reaches the word-file reader: its first byte picks the size of the reads and whether the source tells what remains, the rest is the data.
#pragma once

#include "game/word_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzzing {

class FuzzSource final : public game::ByteSource
{
public:
    // size is at least 1.
    FuzzSource(const std::uint8_t *input, std::size_t size)
        : m_data(input + 1)
        , m_size(size - 1)
        , m_chunk((input[0] & 0x7f) + 1u)
        , m_hint((input[0] & 0x80) != 0)
    {
    }

    const std::uint8_t *data() const { return m_data; }
    std::size_t size() const { return m_size; }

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

} // namespace fuzzing
