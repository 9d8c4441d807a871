// Holds a file open as another program busy with it does, until it is ended; says "held" once it holds it.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

struct Mode
{
    const wchar_t *option;
    DWORD access;
    DWORD sharing;
    bool loads;
};

// No option: reading, sharing nothing. --reading: reading, sharing reading, as a viewer
// does. --writing: writing, sharing reading and writing, as an editor or a log does.
// --loading: a DLL mapped as the loader maps it, as a program using a DLL of the folder
// has it, with no file handle left open.
constexpr Mode kModes[] = {
    {nullptr, GENERIC_READ, 0, false},
    {L"--reading", GENERIC_READ, FILE_SHARE_READ, false},
    {L"--writing", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
    {L"--loading", 0, 0, true},
};

} // namespace

// The path comes in the system's UTF-16 and is opened so: any user's folder can be named.
int wmain(int argc, wchar_t **argv)
{
    const Mode *mode = nullptr;
    if (argc == 2)
        mode = &kModes[0];
    for (const Mode &candidate : kModes) {
        if (argc == 3 && candidate.option && std::wcscmp(argv[1], candidate.option) == 0)
            mode = &candidate;
    }
    if (!mode) {
        std::fprintf(stderr, "usage: file_holder [--reading | --writing | --loading] <file>\n");
        return 2;
    }
    const wchar_t *path = argv[argc - 1];
    if (mode->loads) {
        // Its imports are not looked for: only the mapping of the file matters here.
        if (!::LoadLibraryExW(path, nullptr, DONT_RESOLVE_DLL_REFERENCES)) {
            std::fprintf(stderr, "cannot load %ls: error %lu\n", path, ::GetLastError());
            return 1;
        }
        std::printf("held\n");
        std::fflush(stdout);
        ::Sleep(INFINITE);
        return 0;
    }
    const HANDLE file = ::CreateFileW(path, mode->access, mode->sharing, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %ls: error %lu\n", path, ::GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    ::Sleep(INFINITE);
    return 0;
}
