// Helpers shared by the start-up tests.
#include "startup_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <stdexcept>
#include <utility>

namespace startup_test {

QByteArray bmpFile(const QImage &source)
{
    // One known format first, so pixel() below reads plain RGB whatever format the caller's image
    // had.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of colour,
    // rounded up to 16.
    const int rowBytes = (image.width() * 3 + 3) & ~3;
    const quint32 pixelBytes = quint32(rowBytes) * quint32(image.height());
    const quint32 headerBytes = 14 + 40;

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(headerBytes + pixelBytes) << quint16(0) << quint16(0) << headerBytes;
    out << quint32(40) << qint32(image.width()) << qint32(image.height()) << quint16(1)
        << quint16(24) << quint32(0) << pixelBytes << qint32(3780) << qint32(3780)
        << quint32(0) << quint32(0);
    // The positive height in the header declares rows stored bottom-up, so the last image row goes
    // out first.
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel));
        }
        for (int pad = image.width() * 3; pad < rowBytes; ++pad)
            out << quint8(0);
    }
    return bytes;
}

QColor patternColour(int x, int y)
{
    // Blue carries the bits above the low eight of both coordinates, x in its upper half and y in
    // its lower: (300, 200) becomes red 44, green 200, blue 16. Colours stay distinct while both
    // coordinates are below 4096.
    return QColor(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8));
}

QImage patternPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, patternColour(x, y).rgb());
    }
    return picture;
}

WorkingFolder::WorkingFolder()
    : m_previous(QDir::currentPath())
{
    if (!m_folder.isValid() || !QDir::setCurrent(m_folder.path()))
        throw std::runtime_error("cannot make a temporary working folder");
    // The offscreen platform's screen file may be named relative to the folder the test
    // started in (tests/CMakeLists.txt), and the start sequence makes its application
    // here: the file comes along.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const qsizetype option = platform.indexOf(QLatin1String("configfile="));
    if (option < 0)
        return;
    // sizeof counts the terminating null, hence the -1. In "offscreen:configfile=a.json" the
    // option is at 10 and the name starts at 21; with no further colon, mid() takes the rest.
    const qsizetype start = option + qsizetype(sizeof "configfile=") - 1;
    const qsizetype end = platform.indexOf(QLatin1Char(':'), start);
    const QString screen = platform.mid(start, end < 0 ? -1 : end - start);
    if (QDir::isRelativePath(screen)
        && !QFile::copy(QDir(m_previous).filePath(screen), m_folder.filePath(screen)))
        throw std::runtime_error("cannot take the offscreen screen's file along");
}

WorkingFolder::~WorkingFolder()
{
    // This runs before m_folder is destroyed, so the process has left the folder by the time it is
    // removed.
    QDir::setCurrent(m_previous);
}

void WorkingFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(m_folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + name.toStdString());
}

void WorkingFolder::writePicture(const QImage &picture) const
{
    write(QStringLiteral("Startbeeld.bmp"), bmpFile(picture));
}

void WorkingFolder::writeWordList(const QByteArray &word) const
{
    write(QStringLiteral("vijfletters.txt"), (word + '\n').repeated(1227));
}

ModalBoxCloser::ModalBoxCloser(Ready ready)
    : m_ready(std::move(ready))
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &ModalBoxCloser::poll);
    m_timer->start(5);
}

void ModalBoxCloser::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return;
    // A box held open by m_ready is met again on every tick; remembering it records its texts
    // once. The QPointer clears when a box is destroyed, so a later box at the same address still
    // counts as new.
    if (box != m_current) {
        m_current = box;
        m_texts << box->text();
        m_objectNames << box->objectName();
    }
    // The box stays open and the next tick asks again; without a predicate it is closed on the
    // tick that finds it.
    if (m_ready && !m_ready(*box))
        return;
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->done(0);
}

EventCounter::EventCounter(QObject *watched, QEvent::Type type)
    : m_type(type)
{
    watched->installEventFilter(this);
}

bool EventCounter::eventFilter(QObject *watched, QEvent *event)
{
    // Counting doesn't consume the event: the base filter returns false, so the watched object
    // still receives it.
    if (event->type() == m_type)
        ++m_count;
    return QObject::eventFilter(watched, event);
}

bool processUntil(const std::function<bool()> &done, int deadlineMs)
{
    if (done())
        return true;
    // A real loop rather than processEvents(): deferred deletions posted outside
    // any loop are carried out only by a running loop.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    // With the loop as context, a deadline still pending when this function returns is dropped
    // along with the loop.
    QTimer::singleShot(deadlineMs, &loop, &QEventLoop::quit);
    poll.start(2);
    loop.exec();
    // Asked afresh, because the loop also ends at the deadline, when the condition may or may not
    // hold.
    return done();
}

} // namespace startup_test
