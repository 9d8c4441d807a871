// Scratch directories, modal-dialog dismissal and the expected reports of unopenable files for the widget tests.
#include "test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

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

bool runsUnderWine()
{
#ifdef _WIN32
    // Wine's ntdll has an export of its own that Windows' lacks.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

QString cannotOpenText(const QString &path, OpenRefusal why)
{
    struct Reasons
    {
        OpenRefusal why;
        const char *posix;
        const char *windows;
        const char *wine;
    };
    // Windows' texts are those of its English message table; Wine's kernelbase has
    // shorter ones of its own.
    static const Reasons table[] = {
        {OpenRefusal::Missing, "No such file or directory", "The system cannot find the file specified.",
         "File not found."},
        {OpenRefusal::MissingFolder, "No such file or directory", "The system cannot find the path specified.",
         "Path not found."},
        {OpenRefusal::Folder, "Is a directory", "Access is denied.", "Access denied."},
        {OpenRefusal::Unreadable, "Permission denied",
         "The process cannot access the file because it is being used by another process.",
         "Sharing violation."},
        {OpenRefusal::NotAFile, "Illegal seek", "The file pointer cannot be set on the specified device or file.",
         "Seek error."},
    };
    for (const Reasons &reasons : table) {
        if (reasons.why != why)
            continue;
#ifdef _WIN32
        const char *reason = runsUnderWine() ? reasons.wine : reasons.windows;
#else
        const char *reason = reasons.posix;
#endif
        return QStringLiteral("Cannot open file \"%1\". %2")
                .arg(QDir::toNativeSeparators(path), QString::fromLatin1(reason));
    }
    ADD_FAILURE() << "no reason known for refusal " << int(why);
    return QString();
}
