// Prints, one a line in UTF-8, the texts inside every visible top-level window whose caption begins as given: what a message box says, which X cannot tell.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

void printText(HWND window)
{
    wchar_t text[2048];
    const int length = ::GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    if (length <= 0)
        return;
    char bytes[4 * std::size(text)];
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, bytes, sizeof bytes, nullptr, nullptr);
    std::fwrite(bytes, 1, static_cast<size_t>(size), stdout);
    std::fputc('\n', stdout);
}

BOOL CALLBACK printChild(HWND child, LPARAM)
{
    printText(child);
    return TRUE;
}

BOOL CALLBACK visitTopLevel(HWND window, LPARAM prefix)
{
    const auto *wanted = reinterpret_cast<const std::wstring *>(prefix);
    wchar_t caption[512];
    if (::IsWindowVisible(window) && ::GetWindowTextW(window, caption, static_cast<int>(std::size(caption))) > 0
        && std::wcsncmp(caption, wanted->c_str(), wanted->size()) == 0)
        ::EnumChildWindows(window, printChild, 0);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_texts <caption prefix>\n");
        return 2;
    }
    const std::wstring prefix = argv[1];
    ::EnumWindows(visitTopLevel, reinterpret_cast<LPARAM>(&prefix));
    return 0;
}
