// Feeds arbitrary bytes, in reads of arbitrary sizes, to the word-file reader and checks its promises.
#include "fuzz_source.h"
#include "game/word_list.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks how the bytes arrive, so lines straddle reads in every way.
    fuzzing::FuzzSource source(data, size);
    data = source.data();
    size = source.size();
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
