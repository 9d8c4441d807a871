// The application title rule.
#include "desktop/app_title.h"

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

// Pins down how a path becomes a title: folders are dropped, the name is cut at its first dot, and
// all letters but the first are lowered. So "/opt/vijf.raad/bin/SPEL.tar.gz" gives "Spel", the
// folder's dot not counting.
TEST(ApplicationTitle, FollowsTheProgramFileName)
{
    const struct
    {
        const char *path;
        const char *title;
    } cases[] = {
        {"/x/WordDuel.exe", "Wordduel"},
        {"a.b.c", "a"},
        {"wordduel", "wordduel"},
        {"/usr/games/IMAGEVIEW", "Imageview"},
        {"imagePane", "imagepane"},
        {"/opt/vijf.raad/bin/SPEL.tar.gz", "Spel"},
        {"/x/.verborgen", ""},
        {"", ""},
        {"/x/ÉÉN.bin", "Één"},
        {"/x/y/", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(desktop::applicationTitleFromPath(QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.title));
    }
}

TEST(ApplicationTitle, IsTakenFromTheRunningProgram)
{
    EXPECT_EQ(desktop::applicationTitle(),
              desktop::applicationTitleFromPath(QCoreApplication::applicationFilePath()));
    // Holds only while the test program's file is itself called desktop_tests, so renaming it
    // breaks this line.
    EXPECT_EQ(desktop::applicationTitle(), QStringLiteral("desktop_tests"));
}
