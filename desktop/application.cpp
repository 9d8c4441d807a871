// Sets the program's names before the application starts and its icon once it runs.
#include "desktop/application.h"

#include "desktop/window_system.h"

#include <QGuiApplication>
#include <QIcon>
#include <QString>

namespace desktop {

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
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        || !QGuiApplication::windowIcon().isNull())
        return;
    // Rendered from the suite's SVG at build time, so no image plug-in has to be loaded;
    // each size is decoded only when a window first asks for it.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/desktop/icons/vijfraad-%1.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
}

} // namespace desktop
