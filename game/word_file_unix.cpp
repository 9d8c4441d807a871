// The file system behind the word list on POSIX systems: open/read, their errors mapped onto the runtime's codes.
#include "game/word_file.h"

#include "game/io_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace game {
namespace {

// O_NONBLOCK keeps a FIFO swapped in after the existence test from blocking the open; the
// type is checked again on the open file. Windows opens its files its own way.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

class PosixByteSource final : public ByteSource
{
public:
    PosixByteSource(int fd, std::optional<std::uint64_t> size)
        : m_fd(fd)
        , m_remaining(size)
    {
    }
    ~PosixByteSource() override { ::close(m_fd); }
    PosixByteSource(const PosixByteSource &) = delete;
    PosixByteSource &operator=(const PosixByteSource &) = delete;

    std::size_t read(char *buffer, std::size_t size) override
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, size);
            if (n >= 0) {
                if (m_remaining)
                    *m_remaining -= std::min<std::uint64_t>(*m_remaining, static_cast<std::uint64_t>(n));
                return static_cast<std::size_t>(n);
            }
            if (errno != EINTR)
                throw IoError(ioCodeFromErrno(errno));
        }
    }

    std::optional<std::uint64_t> remainingHint() const override { return m_remaining; }

private:
    int m_fd;
    std::optional<std::uint64_t> m_remaining;
};

class PosixFileOpener final : public FileOpener
{
public:
    bool fileExists(const std::string &name) const override
    {
        struct stat info {};
        return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }

    std::unique_ptr<ByteSource> open(const std::string &name) const override
    {
        const int fd = ::open(name.c_str(), kOpenFlags);
        if (fd < 0) {
            const int error = errno;
            // Windows refuses to open a folder as access denied; a folder is no file.
            struct stat info {};
            if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
                throw IoError(kIoFileNotFound);
            throw IoError(ioCodeFromErrno(error));
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            throw IoError(kIoFileNotFound);
        }
        return std::make_unique<PosixByteSource>(fd, static_cast<std::uint64_t>(info.st_size));
    }
};

} // namespace

const FileOpener &systemFileOpener()
{
    static const PosixFileOpener opener;
    return opener;
}

} // namespace game
