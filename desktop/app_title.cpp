// Derives the application title from the program's file name.
#include "desktop/app_title.h"

#include <QCoreApplication>
#include <QString>

namespace desktop {

QString applicationTitleFromPath(const QString &programPath)
{
    QString name = programPath.mid(programPath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle()
{
    // Without an application object there is no reliable program path to ask for.
    if (!QCoreApplication::instance())
        return QString();
    return applicationTitleFromPath(QCoreApplication::applicationFilePath());
}

} // namespace desktop
