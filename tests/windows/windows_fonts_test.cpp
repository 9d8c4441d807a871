// The game window's labels, inputs and buttons on the Windows platform: in "MS Sans Serif" where Windows has that face, in the embedded stand-in where not.
#include "desktop/fonts.h"
#include "game/random_source.h"
#include "wordduel/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

using wordduel::TForm1;

namespace {

// Which case the run arranged: "present" or "absent", from --named-face=...
std::string g_arranged;

int CALLBACK noteFace(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    return 0;
}

// Asked of GDI itself, not of Qt, so that the case is known independently of what is tested.
bool windowsHasFace(const wchar_t *face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(screen, &wanted, noteFace, reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, screen);
    return found;
}

class FirstWord final : public game::RandomSource
{
public:
    void seedFromClock() override {}
    int below(int) override { return 0; }
};

} // namespace

TEST(WindowsFonts, LabelsInputsAndButtonsUseTheNamedFaceWhereWindowsHasIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("windows"));
    const bool present = windowsHasFace(L"MS Sans Serif");
    // The run says which case it arranged, so that neither case passes for the other.
    ASSERT_EQ(present ? "present" : "absent", g_arranged) << "MS Sans Serif is not as the run arranged it";
    const QString expected = present ? QStringLiteral("MS Sans Serif") : QStringLiteral("Liberation Sans");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    {
        QFile words(QStringLiteral("vijfletters.txt"));
        ASSERT_TRUE(words.open(QIODevice::WriteOnly));
        words.write("appel\r\nlepel\r\n");
    }
    FirstWord random;
    TForm1 window(random);
    window.show();
    QDir::setCurrent(previous);

    const QWidget *controls[] = {
        window.inputCaption(1), window.inputCaption(2), window.edit(1),   window.edit(2),
        window.scoreLabel(1),   window.scoreLabel(2),   window.button(1), window.button(2),
        window.button(3),       window.button(4),
    };
    for (const QWidget *control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_EQ(QFontInfo(control->font()).family(), expected);
    }
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--named-face=", 13) == 0)
            g_arranged = argv[i] + 13;
    }
    if (g_arranged != "present" && g_arranged != "absent") {
        std::fprintf(stderr, "usage: %s --named-face=present|absent\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    desktop::installFonts();
    return RUN_ALL_TESTS();
}
