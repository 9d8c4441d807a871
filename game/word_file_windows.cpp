// The file system behind the word list on Windows: the system's own calls, whose error codes are the runtime's.
#include "game/word_file.h"

#include "game/io_error.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <string>

namespace game {
namespace {

// The classic runtime reported the system's error code of a failed call as its I/O error.
[[noreturn]] void throwLastError()
{
    throw IoError(static_cast<int>(::GetLastError()));
}

// The name in the system's own UTF-16: the ANSI calls would read it in the code page, which
// cannot write every user name, and so every path under a user's folder. A name that is no
// UTF-8 is no name the system could hold.
std::wstring wideName(const std::string &name)
{
    if (name.empty())
        return std::wstring();
    const int size = static_cast<int>(std::min<std::size_t>(name.size(), std::numeric_limits<int>::max()));
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), size, nullptr, 0);
    if (length <= 0 || static_cast<std::size_t>(size) != name.size())
        throw IoError(ERROR_INVALID_NAME);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), size, wide.data(), length);
    return wide;
}

// What the name stands for, read from its attributes: a folder or a device is no file.
enum class Entry { Missing, PlainFile, Other };

Entry entryAt(const std::wstring &name)
{
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Entry::Missing;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0 ? Entry::PlainFile : Entry::Other;
}

class HandleByteSource final : public ByteSource
{
public:
    HandleByteSource(HANDLE handle, std::uint64_t size)
        : m_handle(handle)
        , m_remaining(size)
    {
    }
    ~HandleByteSource() override { ::CloseHandle(m_handle); }
    HandleByteSource(const HandleByteSource &) = delete;
    HandleByteSource &operator=(const HandleByteSource &) = delete;

    std::size_t read(char *buffer, std::size_t size) override
    {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
        DWORD count = 0;
        if (!::ReadFile(m_handle, buffer, wanted, &count, nullptr))
            throwLastError();
        m_remaining -= std::min<std::uint64_t>(m_remaining, count);
        return count;
    }

    std::optional<std::uint64_t> remainingHint() const override { return m_remaining; }

private:
    HANDLE m_handle;
    std::uint64_t m_remaining;
};

class WindowsFileOpener final : public FileOpener
{
public:
    bool fileExists(const std::string &name) const override
    {
        try {
            return entryAt(wideName(name)) == Entry::PlainFile;
        } catch (const IoError &) {
            return false;
        }
    }

    std::unique_ptr<ByteSource> open(const std::string &name) const override
    {
        // Others may go on reading the file, but none may write it while it is read: a
        // file another program has open for writing is refused, as the system refuses
        // it, with a sharing violation. The handle is not inherited by programs started
        // later.
        const std::wstring wide = wideName(name);
        const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            // Windows refuses to open a folder as access denied; a folder is no file.
            if (entryAt(wide) == Entry::Other)
                throw IoError(kIoFileNotFound);
            throw IoError(static_cast<int>(error));
        }
        LARGE_INTEGER size{};
        // A pipe or a device swapped in after the existence test is no file either.
        if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileSizeEx(handle, &size)) {
            ::CloseHandle(handle);
            throw IoError(kIoFileNotFound);
        }
        return std::make_unique<HandleByteSource>(handle, static_cast<std::uint64_t>(size.QuadPart));
    }
};

} // namespace

const FileOpener &systemFileOpener()
{
    static const WindowsFileOpener opener;
    return opener;
}

} // namespace game
