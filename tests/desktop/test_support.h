// Helpers the widget tests share: a scratch working directory and a dismisser for modal dialogs.
#ifndef TESTS_DESKTOP_TEST_SUPPORT_H
#define TESTS_DESKTOP_TEST_SUPPORT_H

#include <QByteArray>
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

#endif
