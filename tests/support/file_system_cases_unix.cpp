// Makes FIFOs and unreadable and held files with POSIX calls.
#include "file_system_cases.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool makeFifo(const std::string &path)
{
    // False is kept for platforms without FIFOs; here a failure is the test's own fault.
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::system_error(errno, std::generic_category(), "mkfifo " + path);
    return true;
}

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

HeldFile::HeldFile(const std::string &path, Access access)
    : m_native(::open(path.c_str(), (access == Access::Writing ? O_WRONLY : O_RDONLY) | O_CLOEXEC))
{
}

HeldFile::~HeldFile()
{
    if (m_native >= 0)
        ::close(static_cast<int>(m_native));
}

bool HeldFile::holds() const
{
    return m_native >= 0;
}

bool openableForWriting(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
