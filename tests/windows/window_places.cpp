// Prints the work area and where the visible top-level windows of a caption lie, in the screen's own pixels, as Windows itself reports them.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Each window's own pixels, whatever the scale: a program unaware of scaling would be told
// a smaller, scaled-down screen.
void becomeScaleAware()
{
    using SetContext = BOOL(WINAPI *)(HANDLE);
    const HMODULE user = ::GetModuleHandleW(L"user32.dll");
    const auto setContext
            = user ? reinterpret_cast<SetContext>(::GetProcAddress(user, "SetProcessDpiAwarenessContext")) : nullptr;
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    if (!setContext || !setContext(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4))))
        ::SetProcessDPIAware();
}

BOOL CALLBACK visitTopLevel(HWND window, LPARAM caption)
{
    const auto *wanted = reinterpret_cast<const std::wstring *>(caption);
    wchar_t text[512];
    if (!::IsWindowVisible(window) || ::GetWindowTextW(window, text, static_cast<int>(std::size(text))) <= 0
        || *wanted != text)
        return TRUE;
    RECT outer{};
    RECT client{};
    POINT origin{0, 0};
    ::GetWindowRect(window, &outer);
    ::GetClientRect(window, &client);
    ::ClientToScreen(window, &origin);
    std::printf("window %ld %ld %ld %ld client %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top, origin.x, origin.y, client.right, client.bottom);
    return TRUE;
}

} // namespace

// Prints "workarea LEFT TOP WIDTH HEIGHT", then for each visible top-level window captioned
// exactly CAPTION "window LEFT TOP WIDTH HEIGHT client LEFT TOP WIDTH HEIGHT".
int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_places <caption>\n");
        return 2;
    }
    becomeScaleAware();
    RECT area{};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
        std::fprintf(stderr, "no work area: error %lu\n", ::GetLastError());
        return 1;
    }
    std::printf("workarea %ld %ld %ld %ld\n", area.left, area.top, area.right - area.left, area.bottom - area.top);
    const std::wstring caption = argv[1];
    ::EnumWindows(visitTopLevel, reinterpret_cast<LPARAM>(&caption));
    return 0;
}
