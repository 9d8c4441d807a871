// Makes FIFOs, unreadable and held files and scratch folders with POSIX calls, or with Windows' own where those are missing.
#include "file_system_cases.h"

#include <cerrno>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Puts real files and folders into the states that loaders must cope with, with one set of bodies
// for Windows and one for POSIX. On Windows the share modes of open handles do the refusing,
// elsewhere permission bits do. UnreadableFile and HeldFile keep their state from constructor to
// destructor and do not throw when the system call fails, so callers must ask holds() before
// relying on them. systemSharesByMode() tells a test which outcome to expect.
std::filesystem::path makeScratchFolder(const std::string &stem)
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 numbers(seed());
    // The overload with an error code does not throw, so a failed attempt just leads to another
    // random name, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder = base / (stem + "-" + std::to_string(numbers()));
        std::error_code error;
        // Made only if it was not there: another run's folder is never shared.
        if (std::filesystem::create_directory(folder, error))
            return folder;
    }
    throw std::filesystem::filesystem_error("no scratch folder could be made", base,
                                            std::make_error_code(std::errc::file_exists));
}

#ifdef _WIN32

bool makeFifo(const std::string &)
{
    return false;
}

UnreadableFile::UnreadableFile(const std::string &path)
    : m_path(path)
{
    // OPEN_EXISTING creates nothing: for a missing file holds() stays false.
    HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        m_handle = handle;
        m_holds = true;
    }
}

UnreadableFile::~UnreadableFile()
{
    if (m_holds)
        ::CloseHandle(static_cast<HANDLE>(m_handle));
}

bool systemSharesByMode()
{
    return true;
}

HeldFile::HeldFile(const std::string &path, Access access)
{
    const bool writing = access == Access::Writing;
    // The writer shares writing too, so it does not itself shut out a reader. A reader is refused
    // only if its own share mode does not allow writers.
    const HANDLE handle = ::CreateFileA(path.c_str(), writing ? GENERIC_WRITE : GENERIC_READ,
                                       writing ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Failure is INVALID_HANDLE_VALUE, not null. Leaving m_handle null then lets holds() and the
    // destructor test for null alone.
    if (handle != INVALID_HANDLE_VALUE)
        m_handle = handle;
}

HeldFile::~HeldFile()
{
    if (m_handle)
        ::CloseHandle(static_cast<HANDLE>(m_handle));
}

bool HeldFile::holds() const
{
    return m_handle != nullptr;
}

bool openableForWriting(const std::string &path)
{
    // Shares everything, so this open cannot itself object to handles that are already there.
    const HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(handle);
    return true;
}

#else

bool makeFifo(const std::string &path)
{
    // False is kept for platforms without FIFOs; here a failure is the test's own fault.
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::system_error(errno, std::generic_category(), "mkfifo " + path);
    return true;
}

// holds() reports that chmod succeeded, not that reads will fail. Permissions are checked at open,
// so a descriptor opened earlier can still read.
UnreadableFile::UnreadableFile(const std::string &path)
    : m_path(path)
    , m_holds(::chmod(path.c_str(), 0) == 0)
{
}

UnreadableFile::~UnreadableFile()
{
    // The folder's clean-up must be able to remove it.
    if (m_holds)
        (void)::chmod(m_path.c_str(), 0600);
}

bool systemSharesByMode()
{
    return false;
}

// Without O_CREAT or O_TRUNC the file is neither made nor emptied, and O_CLOEXEC keeps the
// descriptor out of programs started meanwhile.
HeldFile::HeldFile(const std::string &path, Access access)
    : m_fd(::open(path.c_str(), (access == Access::Writing ? O_WRONLY : O_RDONLY) | O_CLOEXEC))
{
}

HeldFile::~HeldFile()
{
    // Descriptor 0 is valid; only a negative one means the open failed.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool HeldFile::holds() const
{
    return m_fd >= 0;
}

bool openableForWriting(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

#endif
