// Sets the program's names before the application starts and its icon once it runs.
#include "desktop/application.h"

#include "desktop/window_system.h"

#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QString>

#include <array>

namespace desktop {

namespace {

// The sizes the icon is rendered at from the suite's SVG, at build time.
constexpr std::array kIconSides{16, 24, 32, 48, 64, 128};

// The picture of one size, used where it lies in the program; null if it is missing.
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

// Serves the ready-made pictures. A window asks for them once, as it is created, and
// takes a copy; the icon keeps nothing of its own for the rest of the run.
class BuiltInIconEngine : public QIconEngine
{
public:
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return size.boundedTo(QSize(kIconSides.back(), kIconSides.back()));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        if (size.isEmpty())
            return {};
        // The smallest picture at least as large as asked for, else the largest.
        int side = kIconSides.back();
        for (const int candidate : kIconSides) {
            if (candidate >= size.width() && candidate >= size.height()) {
                side = candidate;
                break;
            }
        }
        const QImage picture = builtInPicture(side);
        if (picture.isNull())
            return {};
        if (picture.size() != size)
            return QPixmap::fromImage(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return QPixmap::fromImage(picture);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : kIconSides)
            sizes << QSize(side, side);
        return sizes;
    }

    QIconEngine *clone() const override { return new BuiltInIconEngine; }
    QString key() const override { return QStringLiteral("vijfraad-built-in"); }
};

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
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        || !QGuiApplication::windowIcon().isNull())
        return;
    // Rendered from the suite's SVG at build time, so nothing is decoded or rendered at
    // run time.
    QGuiApplication::setWindowIcon(QIcon(new BuiltInIconEngine));
}

} // namespace desktop
