// The programs' names, which must match their desktop entries, and the suite's window icon.
#include "desktop/application.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The value of a key in a desktop entry template, or a null string.
QString desktopEntryValue(const QString &templatePath, const QString &key)
{
    QFile file(templatePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

TEST(ProgramIdentity, MatchesTheInstalledDesktopEntries)
{
    // Each program's NAME=DESKTOP_FILE_NAME, as its CMake target sets them (cmake/ProgramIdentity.cmake).
    const QStringList identities = QStringLiteral(VIJFRAAD_PROGRAM_IDENTITIES).split(QLatin1Char(','));
    EXPECT_EQ(identities.size(), 3);
    for (const QString &identity : identities) {
        SCOPED_TRACE(identity.toStdString());
        const QStringList parts = identity.split(QLatin1Char('='));
        ASSERT_EQ(parts.size(), 2);
        const QString entry = QStringLiteral(VIJFRAAD_PACKAGING_DIR "/%1.desktop.in").arg(parts[1]);
        ASSERT_TRUE(QFile::exists(entry)) << entry.toStdString();
        EXPECT_EQ(desktopEntryValue(entry, QStringLiteral("StartupWMClass")), parts[0]);
        EXPECT_EQ(desktopEntryValue(entry, QStringLiteral("Exec")), parts[0]);
    }
}

TEST(ProgramIdentity, PreparingNamesTheApplicationAndItsDesktopEntry)
{
    const QString oldName = QCoreApplication::applicationName();
    const QString oldDesktopFile = QGuiApplication::desktopFileName();
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    ASSERT_TRUE(platform.startsWith("offscreen"));
    desktop::prepareApplication({"imagepane", "io.github.vijfraad.ImagePane"});
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("imagepane"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("io.github.vijfraad.ImagePane"));
    // The tests run on a platform named in QT_QPA_PLATFORM, which stays.
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), platform);
    QCoreApplication::setApplicationName(oldName);
    QGuiApplication::setDesktopFileName(oldDesktopFile);
}

TEST(ApplicationIcon, OffersTheSuiteIconAtEveryUsualSize)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows takes the windows' icon from the program file (tests/windows checks it)";
#endif
    desktop::installApplicationIcon();
    const QIcon icon = QGuiApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    desktop::installApplicationIcon(); // a second time changes nothing
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), icon.cacheKey());

    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage picture = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(picture.size(), QSize(size, size));
        // The board's blue shows through the empty cell at the top in the middle.
        const QColor board = picture.pixelColor(size / 2, size * 28 / 128);
        EXPECT_EQ(board.alpha(), 255);
        EXPECT_GT(board.blue(), board.red() + 40);
    }
}
