// Opens files for reading with Windows' own calls and gives the system's message, in the user's language, for what they refuse.
#include "desktop/file_opening.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace desktop {

namespace {

// The system's message table text for a Win32 error code, as Windows' own programs show it.
QString systemText(DWORD error)
{
    wchar_t *text = nullptr;
    // Language 0: the thread's, then the user's, then the system's, then English.
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                              | FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    QString message = QString::fromWCharArray(text, int(length));
    ::LocalFree(text);
    // The table's texts end in a line break, which the sentence they close must not carry.
    while (!message.isEmpty() && message.back().isSpace())
        message.chop(1);
    // A code without text is named by its number, as the system's error lists name it.
    if (message.isEmpty())
        return QStringLiteral("Error %1").arg(error);
    return message;
}

} // namespace

QString openRegularFile(const QString &fileName, QFile &file)
{
    // Others may read the file meanwhile, but not write or delete it: the headers are
    // checked against the file's size before the pixels are read. A file a program is
    // writing is refused for that reason, with the system's sharing violation.
    // A folder is refused as access denied, which is the system's own reason.
    const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(fileName.utf16()), GENERIC_READ,
                                        FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return systemText(::GetLastError());
    // A pipe or a device (NUL, CON) is no file to seek in, as the loader must.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        return systemText(ERROR_SEEK_ON_DEVICE);
    }
    // The C runtime's descriptor owns the handle from here; Qt reads through it.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        return systemText(ERROR_TOO_MANY_OPEN_FILES); // the runtime's table is full
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::_close(fd);
        return systemText(ERROR_INVALID_HANDLE);
    }
    return QString();
}

} // namespace desktop
