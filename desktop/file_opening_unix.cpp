// Opens files for reading with POSIX calls and gives strerror's text for what they refuse.
#include "desktop/file_opening.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a file that is not a regular one cannot serve as one.
int notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return EISDIR;
#ifdef S_ISSOCK
    if (S_ISSOCK(mode))
        return ESPIPE;
#endif
    if (S_ISFIFO(mode))
        return ESPIPE;
    return ENOTSUP;
}

} // namespace

QString openRegularFile(const QString &fileName, QFile &file)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer; regular files ignore it.
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return systemText(errno);
    struct stat status {};
    const int error = ::fstat(fd, &status) != 0  ? errno
                      : !S_ISREG(status.st_mode) ? notRegularReason(status.st_mode)
                                                 : 0;
    if (error != 0) {
        ::close(fd);
        return systemText(error);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return systemText(EIO);
    }
    return QString();
}

} // namespace desktop
