// Sets the program's names before the application starts and its icon once it runs.
#include "desktop/application.h"

#include "desktop/window_system.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

#include <array>

namespace desktop {

namespace {

#ifdef VIJFRAAD_ICON_SIDES
// The sizes the icon is rendered at from the suite's SVG, at build time (desktop/CMakeLists.txt).
constexpr std::array kIconSides{VIJFRAAD_ICON_SIDES};

// The picture of one size, where it lies in the program; null if it is missing.
QImage builtInPicture(int side)
{
    const QResource pixels(QStringLiteral(":/desktop/icons/vijfraad-%1.argb").arg(side));
    const qint64 bytes = qint64(side) * side * 4;
    if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression
        || pixels.size() != bytes) {
        return {};
    }
    const QImage inPlace(pixels.data(), side, side, side * 4, QImage::Format_ARGB32_Premultiplied);
    // Pixels are read a word at a time: a resource that does not start on a word gets copied.
    if (reinterpret_cast<quintptr>(pixels.data()) % alignof(quint32) != 0)
        return inPlace.copy();
    return inPlace;
}
#endif

} // namespace

void prepareApplication(const ProgramIdentity &program)
{
    chooseWindowSystem();
    // Qt takes WM_CLASS's class from the application name, which would otherwise follow
    // the program file's name; the desktop entry's StartupWMClass must match it however
    // the file is called.
    QCoreApplication::setApplicationName(QString::fromLatin1(program.name));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(program.desktopFileName));
}

void installApplicationIcon()
{
#ifndef VIJFRAAD_ICON_SIDES
    // Windows gives every window of a program the icon in its program file (the resource
    // IDI_ICON1), which already holds every size the shell asks for.
    return;
#else
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        || !QGuiApplication::windowIcon().isNull())
        return;
    // Rendered from the suite's SVG at build time, so nothing is decoded or rendered at
    // run time.
    QIcon icon;
    for (const int side : kIconSides) {
        const QImage picture = builtInPicture(side);
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    QGuiApplication::setWindowIcon(icon);
#endif
}

} // namespace desktop
