// Makes unreadable and held files with Windows' own calls, which let a file's holder refuse others.
#include "file_system_cases.h"

#include <windows.h>

namespace {

// Names arrive in UTF-8, as the programs take them; the wide calls take any name.
std::wstring wide(const std::string &path)
{
    // The first call only measures. The length is passed explicitly, so no terminator is counted:
    // the 6 bytes of "é.txt" give 5 wide characters.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0);
    std::wstring name(std::size_t(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), name.data(), length);
    return name;
}

// Opens but never creates: a missing file gives INVALID_HANDLE_VALUE.
HANDLE openExisting(const std::string &path, DWORD access, DWORD sharing)
{
    return ::CreateFileW(wide(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

bool makeFifo(const std::string &)
{
    return false;
}

UnreadableFile::UnreadableFile(const std::string &path)
    : m_path(path)
{
    // Sharing 0 refuses every later open for reading or writing until the handle is closed. The
    // open itself fails if another handle already has the file open for reading or writing, and
    // then holds() stays false.
    const HANDLE handle = openExisting(path, GENERIC_READ, 0);
    if (handle != INVALID_HANDLE_VALUE) {
        m_native = reinterpret_cast<std::intptr_t>(handle);
        m_holds = true;
    }
}

UnreadableFile::~UnreadableFile()
{
    if (m_holds)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_native));
}

bool systemSharesByMode()
{
    return true;
}

HeldFile::HeldFile(const std::string &path, Access access)
{
    const bool writing = access == Access::Writing;
    // A reader's share mode turns later writers away; a writer's lets them in, but an opener must
    // itself share writing to get past the writer's access.
    const HANDLE handle = openExisting(path, writing ? GENERIC_WRITE : GENERIC_READ,
                                      writing ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ);
    if (handle != INVALID_HANDLE_VALUE)
        m_native = reinterpret_cast<std::intptr_t>(handle);
}

HeldFile::~HeldFile()
{
    if (holds())
        ::CloseHandle(reinterpret_cast<HANDLE>(m_native));
}

bool HeldFile::holds() const
{
    // INVALID_HANDLE_VALUE is -1 too, so a failed open leaves the initial value standing.
    return m_native != -1;
}

bool openableForWriting(const std::string &path)
{
    // Sharing everything means this request does not itself clash with a holder's access: a file
    // held with Access::Reading gives false, one held with Access::Writing gives true.
    const HANDLE handle = openExisting(path, GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(handle);
    return true;
}
