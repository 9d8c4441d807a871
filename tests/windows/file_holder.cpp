// Holds a file open as another program busy with it does, until it is ended; says "held" once it holds it.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

struct Mode
{
    const char *option;
    DWORD access;
    DWORD sharing;
};

// No option: reading, sharing nothing. --reading: reading, sharing reading, as a viewer
// does. --writing: writing, sharing reading and writing, as an editor or a log does.
constexpr Mode kModes[] = {
    {nullptr, GENERIC_READ, 0},
    {"--reading", GENERIC_READ, FILE_SHARE_READ},
    {"--writing", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
};

} // namespace

int main(int argc, char **argv)
{
    const Mode *mode = nullptr;
    if (argc == 2)
        mode = &kModes[0];
    for (const Mode &candidate : kModes) {
        if (argc == 3 && candidate.option && std::strcmp(argv[1], candidate.option) == 0)
            mode = &candidate;
    }
    if (!mode) {
        std::fprintf(stderr, "usage: file_holder [--reading | --writing] <file>\n");
        return 2;
    }
    const char *path = argv[argc - 1];
    const HANDLE file = ::CreateFileA(path, mode->access, mode->sharing, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %s: error %lu\n", path, ::GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    ::Sleep(INFINITE);
    return 0;
}
