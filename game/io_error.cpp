// The classic runtime's I/O error texts and the errno mapping onto its codes.
#include "game/io_error.h"

#include <cerrno>

namespace game {

std::string ioErrorText(int code)
{
    switch (code) {
    case kIoFileNotFound:
        return "File not found";
    case kIoPathNotFound:
        return "Invalid filename";
    case kIoTooManyOpenFiles:
        return "Too many open files";
    case kIoAccessDenied:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

int ioCodeFromErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return kIoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kIoPathNotFound;
    case EMFILE:
    case ENFILE:
        return kIoTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return kIoAccessDenied;
    case EIO:
        // EIO shares its number with the runtime's access-denied code, so it
        // takes the runtime's read-fault code instead.
        return kIoReadFault;
    default:
        return errnoValue;
    }
}

IoError::IoError(int code)
    : std::runtime_error(ioErrorText(code))
    , m_code(code)
{
}

} // namespace game
