// The game's row-letter font and named colours.
#include "wordduel/kit/colours.h"
#include "wordduel/kit/row_letter_font.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace wordduel {

namespace {

#ifdef _WIN32
QRgb systemRgb(int index)
{
    const COLORREF colour = ::GetSysColor(index);
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
#endif

} // namespace

TEST(RowLetterFont, IsTheEmbeddedBoldFaceStandingInForItsDesignedName)
{
    const QFont font = rowLetterFont(67);
    // Qt keeps substitutes in lower case.
    EXPECT_EQ(QFont::substitute(QStringLiteral("WST_Engl")), QStringLiteral("liberation sans"));
    EXPECT_EQ(font.pixelSize(), 67);
    EXPECT_EQ(font.pointSize(), -1); // pixel sized, so high-DPI scaling applies once
    const QFontInfo used(font);
    EXPECT_EQ(used.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(used.pixelSize(), 67);
    EXPECT_TRUE(used.bold());
}

TEST(GameColours, HaveTheirClassicValuesOrTheSystems)
{
    const struct
    {
        QColor colour;
        QRgb rgb;
    } cases[] = {
        {clRed, qRgb(255, 0, 0)},
        {clYellow, qRgb(255, 255, 0)},
        {clWhite, qRgb(255, 255, 255)},
#ifdef _WIN32
        // Read from the system as the program started.
        {clWindowText, systemRgb(COLOR_WINDOWTEXT)},
        // The desktop colour, unless the window text would not read on it.
        {clBackground,
         readableDesktopColour(QColor(systemRgb(COLOR_BACKGROUND)), QColor(systemRgb(COLOR_WINDOWTEXT))).rgb()},
#else
        {clWindowText, qRgb(0, 0, 0)},
        {clBackground, qRgb(58, 110, 165)},
#endif
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.colour.rgba(), c.rgb);
}

} // namespace wordduel
