// Registering the embedded faces on threads of their own: once waited for, the designed names find them.
#include "desktop/fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

TEST(FontsInAdvance, StandInForTheDesignedNamesOnceWaitedFor)
{
    const int measured[] = {11, 21};
    const int more[] = {16};
    desktop::startInstallingFonts(measured);
    desktop::startInstallingFonts(more); // only the first call starts anything
    // Qt keeps substitutes in lower case; they are in place before the faces are.
    EXPECT_EQ(QFont::substitute(QStringLiteral("MS Sans Serif")), QStringLiteral("liberation sans"));
    EXPECT_EQ(QFont::substitute(QStringLiteral("WST_Engl")), QStringLiteral("liberation sans"));
    desktop::installFonts();
    desktop::installFonts(); // a second time changes nothing

    // The faces were added by the program, first the regular and then the bold one.
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(0), QStringList{QStringLiteral("Liberation Sans")});
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(1), QStringList{QStringLiteral("Liberation Sans")});
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(2).isEmpty());

    for (const QFont &font : {desktop::sansSerifFont(11), desktop::sansSerifFont(21), desktop::rowLetterFont(40)}) {
        SCOPED_TRACE(font.toString().toStdString());
        const QFontInfo used(font);
        EXPECT_EQ(used.family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(used.pixelSize(), font.pixelSize());
        EXPECT_EQ(used.bold(), font.bold());
        // Measured here as well as on the registering thread, each with its own glyphs.
        EXPECT_GT(QFontMetrics(font).horizontalAdvance(QStringLiteral("Invoer speler 1")), 0);
    }
}

int main(int argc, char *argv[])
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // As the game does: the font library starts reading its configuration before the
    // application object exists.
    desktop::startLoadingFontConfiguration();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
