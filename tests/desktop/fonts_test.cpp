// The embedded fonts and the system's colours.
#include "desktop/colours.h"
#include "desktop/fonts.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

namespace {

// A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the channels are taken
// out one by one. qRgb also sets alpha to 255, which the comparison of rgba() values below relies
// on.
QRgb systemRgb(int index)
{
    const COLORREF colour = ::GetSysColor(index);
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace
#endif

TEST(Fonts, AreEmbeddedAndStandInForTheDesignedNames)
{
    // A path starting with ":/" names a Qt resource, so a font file on disk cannot satisfy these
    // checks.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/desktop/fonts/LiberationSans-Regular.ttf")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/desktop/fonts/LiberationSans-Bold.ttf")));
    desktop::installFonts(); // a second time changes nothing
    // Qt keeps substitutes in lower case.
    EXPECT_EQ(QFont::substitute(QStringLiteral("MS Sans Serif")), QStringLiteral("liberation sans"));

    const struct
    {
        QFont font;
        int pixelSize;
        bool bold;
    } cases[] = {
        {desktop::sansSerifFont(11), 11, false},
        {desktop::sansSerifFont(8), 8, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pixelSize);
        EXPECT_EQ(c.font.pixelSize(), c.pixelSize);
        EXPECT_EQ(c.font.pointSize(), -1); // pixel sized, so high-DPI scaling applies once
        // QFont holds only what was asked for; QFontInfo tells what was matched, so a fallback to
        // another family or size shows up here.
        const QFontInfo used(c.font);
        EXPECT_EQ(used.family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(used.pixelSize(), c.pixelSize);
        EXPECT_EQ(used.bold(), c.bold);
    }
}

TEST(Colours, HaveTheirClassicValuesOrTheSystems)
{
    const struct
    {
        QColor colour;
        QRgb rgb;
    } cases[] = {
#ifdef _WIN32
        // Read from the system as the program started.
        {desktop::clBtnFace, systemRgb(COLOR_BTNFACE)},
#else
        {desktop::clBtnFace, qRgb(240, 240, 240)},
#endif
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.colour.rgba(), c.rgb);
}

#ifdef _WIN32
// SetSysColors changes the colours of the whole session, not just of this program, so each case
// puts the old colour back before it checks what was read. If the change is refused, the ASSERT
// leaves the test with nothing to restore.
TEST(Colours, FollowTheUsersSystemColoursOnWindows)
{
    const struct
    {
        desktop::SystemColour colour;
        int index;
        COLORREF chosen;
    } cases[] = {
        {desktop::SystemColour::Desktop, COLOR_BACKGROUND, RGB(10, 20, 30)},
        {desktop::SystemColour::ButtonFace, COLOR_BTNFACE, RGB(200, 150, 100)},
        {desktop::SystemColour::WindowText, COLOR_WINDOWTEXT, RGB(1, 2, 3)},
    };
    for (const auto &c : cases) {
        const COLORREF before = ::GetSysColor(c.index);
        ASSERT_TRUE(::SetSysColors(1, &c.index, &c.chosen));
        // Magenta is none of the chosen colours, so getting the second argument back instead of
        // the system's colour would fail the comparison.
        const QColor read = desktop::systemColour(c.colour, Qt::magenta);
        ::SetSysColors(1, &c.index, &before);
        EXPECT_EQ(read.rgb(), qRgb(GetRValue(c.chosen), GetGValue(c.chosen), GetBValue(c.chosen)))
                << "system colour " << c.index;
    }
}
#endif
