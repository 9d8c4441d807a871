// The choice between X11 and Wayland, made before the application object exists.
#include "desktop/window_system.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>

// Checks the choice of Qt platform at two levels. The table passes hand-filled session values to
// platformToRequest and so needs no environment, while the second test sets real variables, calls
// chooseWindowSystem and looks at what became of QT_QPA_PLATFORM. EnvironmentOverride keeps that
// second test from leaking: each block has its own object, whose destructor restores the variables
// before the next block begins.
TEST(WindowSystem, PrefersX11WhereBothAreThereAndLeavesEverythingElseAlone)
{
    const struct
    {
        const char *what;
        // The rows fill in, in this order, the platform already asked for, the Wayland display,
        // the session type and the X display.
        desktop::SessionEnvironment session;
        const char *request; // "" leaves QT_QPA_PLATFORM alone
    } cases[] = {
        {"Wayland socket and X server", {"", "wayland-0", "", ":0"}, "xcb"},
        {"Wayland session type and X server", {"", "", "wayland", ":0"}, "xcb"},
        {"both signs of Wayland and X server", {"", "wayland-1", "wayland", ":1"}, "xcb"},
        {"session type in capitals", {"", "", "Wayland", ":0"}, "xcb"},
        {"the user's Wayland", {"wayland", "wayland-0", "wayland", ":0"}, ""},
        {"the user's X11", {"xcb", "wayland-0", "wayland", ":0"}, ""},
        {"the user's list of platforms", {"wayland;xcb", "wayland-0", "wayland", ":0"}, ""},
        {"the user's offscreen", {"offscreen", "", "", ""}, ""},
        {"Wayland without an X server", {"", "wayland-0", "wayland", ""}, ""},
        {"an X11 session", {"", "", "x11", ":0"}, ""},
        {"no session variables at all", {"", "", "", ""}, ""},
        {"an X server and another session type", {"", "", "tty", ":0"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // An empty and a null QByteArray compare equal, so a row with "" accepts either one as no
        // request.
        EXPECT_EQ(desktop::platformToRequest(c.session), QByteArray(c.request));
    }
}

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvironmentOverride
{
public:
    void set(const char *name, const char *value)
    {
        // The old value has to be read before the change, because afterwards it is gone.
        remember(name);
        // Null unsets the variable, which differs from setting it to an empty string.
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    ~EnvironmentOverride()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

private:
    void remember(const char *name)
    {
        for (const auto &saved : m_saved) {
            if (saved.first == name)
                return;
        }
        // nullopt records that the variable was not set, so the destructor unsets it again instead
        // of leaving it empty.
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name)
                                           ? std::optional<QByteArray>(qgetenv(name))
                                           : std::nullopt);
    }

    // Only the pointer to the name is kept, so a name must outlive the object; the tests pass
    // string literals.
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};

} // namespace

TEST(WindowSystem, ChoosingSetsThePlatformOnlyWhenTheRuleSaysSo)
{
    {
        EnvironmentOverride environment;
        // A platform already set where the tests run would count as the user's choice and hide the
        // rule under test.
        environment.set("QT_QPA_PLATFORM", nullptr);
        environment.set("WAYLAND_DISPLAY", "wayland-0");
        environment.set("XDG_SESSION_TYPE", "wayland");
        environment.set("DISPLAY", ":5");
        EXPECT_EQ(desktop::currentSessionEnvironment().x11Display, QByteArray(":5"));
        desktop::chooseWindowSystem();
#ifdef _WIN32
        // Windows has one window system, whatever a Unix session (through Wine) passes on.
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
#else
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
#endif
    }
    {
        EnvironmentOverride environment;
        environment.set("QT_QPA_PLATFORM", nullptr);
        environment.set("WAYLAND_DISPLAY", "wayland-0");
        environment.set("XDG_SESSION_TYPE", "wayland");
        // The same Wayland session as above, but without an X server to turn to, so nothing may be
        // requested.
        environment.set("DISPLAY", nullptr);
        desktop::chooseWindowSystem();
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
    {
        EnvironmentOverride environment;
        // XDG_SESSION_TYPE keeps whatever value it has here; the expected result rests on the
        // request already made.
        environment.set("QT_QPA_PLATFORM", "wayland");
        environment.set("WAYLAND_DISPLAY", "wayland-0");
        environment.set("DISPLAY", ":5");
        desktop::chooseWindowSystem();
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));
    }
}
