// Where the word file's bytes come from: the real file system, or a stand-in in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace game {

class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes; returns 0 at the end of the data. Throws IoError.
    virtual std::size_t read(char *buffer, std::size_t size) = 0;
    // How many bytes are still to come, where the source knows it. The reader
    // uses it only to size its buffers, never to decide where the data ends.
    virtual std::optional<std::uint64_t> remainingHint() const { return std::nullopt; }
};

class FileOpener
{
public:
    virtual ~FileOpener() = default;
    // A directory, or anything else that is not a plain file, counts as no file.
    virtual bool fileExists(const std::string &name) const = 0;
    // Opens for reading only. Throws IoError.
    virtual std::unique_ptr<ByteSource> open(const std::string &name) const = 0;
};

// Reads through the system's own calls: open(2) and read(2); on Windows CreateFile and
// ReadFile, which keep every other program from writing the file while it is read.
const FileOpener &systemFileOpener();

} // namespace game
