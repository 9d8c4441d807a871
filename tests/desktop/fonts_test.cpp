// The embedded fonts and the named colours.
#include "desktop/colours.h"
#include "desktop/fonts.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

TEST(Fonts, AreEmbeddedAndStandInForTheDesignedNames)
{
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/desktop/fonts/LiberationSans-Regular.ttf")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/desktop/fonts/LiberationSans-Bold.ttf")));
    desktop::installFonts(); // a second time changes nothing
    // Qt keeps substitutes in lower case.
    EXPECT_EQ(QFont::substitute(QStringLiteral("MS Sans Serif")), QStringLiteral("liberation sans"));
    EXPECT_EQ(QFont::substitute(QStringLiteral("WST_Engl")), QStringLiteral("liberation sans"));

    const struct
    {
        QFont font;
        int pixelSize;
        bool bold;
    } cases[] = {
        {desktop::sansSerifFont(11), 11, false},
        {desktop::sansSerifFont(8), 8, false},
        {desktop::rowLetterFont(67), 67, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pixelSize);
        EXPECT_EQ(c.font.pixelSize(), c.pixelSize);
        EXPECT_EQ(c.font.pointSize(), -1); // pixel sized, so high-DPI scaling applies once
        const QFontInfo used(c.font);
        EXPECT_EQ(used.family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(used.pixelSize(), c.pixelSize);
        EXPECT_EQ(used.bold(), c.bold);
    }
}

TEST(Colours, HaveTheirClassicValues)
{
    const struct
    {
        QColor colour;
        QRgb rgb;
    } cases[] = {
        {desktop::clRed, qRgb(255, 0, 0)},          {desktop::clYellow, qRgb(255, 255, 0)},
        {desktop::clWhite, qRgb(255, 255, 255)},    {desktop::clWindowText, qRgb(0, 0, 0)},
        {desktop::clBtnFace, qRgb(240, 240, 240)},  {desktop::clBackground, qRgb(58, 110, 165)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.colour.rgba(), c.rgb);
}
