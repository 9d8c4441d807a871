// Helpers the widget tests share: a scratch working directory, a dismisser for modal dialogs and the report of a file that cannot be opened.
#ifndef TESTS_DESKTOP_TEST_SUPPORT_H
#define TESTS_DESKTOP_TEST_SUPPORT_H

#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class QWidget;

// Makes a temporary directory the working directory for the lifetime of the object.
class ScratchDirectory
{
public:
    ScratchDirectory();
    ~ScratchDirectory();

    QString path() const;
    QString filePath(const QString &name) const;
    void write(const QString &name, const QByteArray &contents) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Waits, inside the event loop of whatever runs next, for a modal dialog; hands it to
// examine and then accepts it.
void dismissNextModalDialog(std::function<void(QWidget *)> examine);

// What any message box says, as a test notes it while the box is up.
struct SeenMessageBox
{
    QString objectName;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// dismissNextModalDialog for a dialog that must be a message box: notes what it says in
// seen, then hands it to examine, if any, for whatever else the test looks at.
void dismissNextMessageBox(SeenMessageBox &seen, std::function<void(QMessageBox *)> examine = {});

// The file-system cases that keep a file from being opened, as the tests make them.
enum class OpenRefusal {
    Missing,       // no such file in an existing folder
    MissingFolder, // a folder on the way is missing
    Folder,        // a folder in the file's place
    Unreadable,    // an UnreadableFile (tests/support/file_system_cases.h)
    NotAFile,      // a FIFO on Linux, a pipe on Windows
};

// What the programs report for a file that cannot be opened, path being its full name:
// "Cannot open file "<path as the system writes it>". <the system's reason>", the reason
// as the system words it in the language of the locale the test runs under: strerror's
// on Linux, the system's message table's on Windows (Wine's, under Wine, which words
// them its own way).
QString cannotOpenText(const QString &path, OpenRefusal why);

#endif
