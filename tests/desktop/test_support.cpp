// Scratch directories, modal-dialog dismissal and the expected reports of unopenable files for the widget tests.
#include "test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

ScratchDirectory::ScratchDirectory()
    : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
        ADD_FAILURE() << "cannot make a scratch working directory";
}

ScratchDirectory::~ScratchDirectory()
{
    QDir::setCurrent(m_previous);
}

QString ScratchDirectory::path() const
{
    // The canonical form is what a program working here sees as its directory.
    return QDir(m_dir.path()).canonicalPath();
}

QString ScratchDirectory::filePath(const QString &name) const
{
    return path() + QLatin1Char('/') + name;
}

void ScratchDirectory::write(const QString &name, const QByteArray &contents) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        ADD_FAILURE() << "cannot write " << name.toStdString();
}

void dismissNextModalDialog(std::function<void(QWidget *)> examine)
{
    // The dialog shows itself inside its own event loop, so poll from there; give up
    // (and fail) rather than wait forever if none ever comes.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, attempts = 0, examine = std::move(examine)]() mutable {
                         QWidget *modal = QApplication::activeModalWidget();
                         if (!modal && ++attempts <= 1000)
                             return;
                         timer->stop();
                         timer->deleteLater();
                         if (!modal) {
                             ADD_FAILURE() << "no modal dialog appeared";
                             return;
                         }
                         examine(modal);
                         if (auto *dialog = qobject_cast<QDialog *>(modal))
                             dialog->accept();
                     });
    timer->start();
}

void dismissNextMessageBox(SeenMessageBox &seen, std::function<void(QMessageBox *)> examine)
{
    dismissNextModalDialog([&seen, examine = std::move(examine)](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        ASSERT_NE(box, nullptr);
        seen.objectName = box->objectName();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        if (examine)
            examine(box);
    });
}

namespace {

// The system's own words for an error code in the language of the locale the test runs
// under, as a program started there hears them: strerror's; on Windows its message
// table's, without the line break that ends it.
QString systemWords(int posixError, unsigned long windowsError)
{
#ifdef _WIN32
    (void)posixError;
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                              | FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, windowsError, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const QString words = QString::fromWCharArray(text, int(length)).trimmed();
    ::LocalFree(text);
    return words;
#else
    (void)windowsError;
    return QString::fromLocal8Bit(std::strerror(posixError));
#endif
}

} // namespace

QString cannotOpenText(const QString &path, OpenRefusal why)
{
    struct Reasons
    {
        OpenRefusal why;
        int posix;
        unsigned long windows;
    };
    static const Reasons table[] = {
        {OpenRefusal::Missing, ENOENT, 2},        // ERROR_FILE_NOT_FOUND
        {OpenRefusal::MissingFolder, ENOENT, 3},  // ERROR_PATH_NOT_FOUND
        {OpenRefusal::Folder, EISDIR, 5},         // ERROR_ACCESS_DENIED
        {OpenRefusal::Unreadable, EACCES, 32},    // ERROR_SHARING_VIOLATION
        {OpenRefusal::NotAFile, ESPIPE, 132},     // ERROR_SEEK_ON_DEVICE
    };
    for (const Reasons &reasons : table) {
        if (reasons.why != why)
            continue;
        const QString words = systemWords(reasons.posix, reasons.windows);
        if (words.isEmpty())
            ADD_FAILURE() << "the system has no words for refusal " << int(why);
        return QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), words);
    }
    ADD_FAILURE() << "no reason known for refusal " << int(why);
    return QString();
}
