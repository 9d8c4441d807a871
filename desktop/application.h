// How a program introduces itself to the desktop: its window system, its name and desktop entry, and the suite's icon.
#ifndef DESKTOP_APPLICATION_H
#define DESKTOP_APPLICATION_H

namespace desktop {

// Each program's own is set beside its target (cmake/ProgramIdentity.cmake).
struct ProgramIdentity
{
    // The class part of WM_CLASS: the StartupWMClass of the program's desktop entry.
    const char *name;
    // The installed desktop entry's file name without ".desktop", by which Wayland
    // shells find the program's name and icon.
    const char *desktopFileName;
};

// Chooses the window system and names the program. Runs before the application object
// exists.
void prepareApplication(const ProgramIdentity &program);

// Gives every window of the program the suite's icon, unless the application already
// has an icon. Needs the application object; the windows created afterwards carry it
// from the start and those already there are updated. Best called once the program's
// windows are shown: Qt converts and sends the icon to a window once when updating it,
// but twice when creating it.
void installApplicationIcon();

} // namespace desktop

#endif
