// Helpers shared by the start-up tests: a working folder with the data files, bitmaps, and a modal-box closer.
#ifndef TESTS_WORDDUEL_STARTUP_TEST_SUPPORT_H
#define TESTS_WORDDUEL_STARTUP_TEST_SUPPORT_H

#include <QByteArray>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QTimer;

namespace startup_test {

// A Windows bitmap file (24 bits a pixel, bottom-up) of the image, written by hand so
// the tests do not depend on any writer of the loader under test.
QByteArray bmpFile(const QImage &image);

// A picture in which every pixel has its own colour, so a grab shows which pixel of
// the picture landed where.
QImage patternPicture(int width, int height);
QColor patternColour(int x, int y);

// A fresh folder made the working directory for the test's life; the files the
// programs look up by name are written into it.
class WorkingFolder
{
public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    void write(const QString &name, const QByteArray &bytes) const;
    void writePicture(const QImage &picture) const;
    // 1227 lines, every slot the same word, so both secret words are known.
    void writeWordList(const QByteArray &word = "appel") const;

private:
    QTemporaryDir m_folder;
    QString m_previous;
};

// Watches for the application's modal message and error boxes from a timer, which
// keeps running inside their modal loops, and closes each once ready() says so.
class ModalBoxCloser : public QObject
{
public:
    using Ready = std::function<bool(QMessageBox &box)>;

    explicit ModalBoxCloser(Ready ready = {});

    // Texts of the boxes seen, each once, in the order they opened.
    QStringList texts() const { return m_texts; }
    QStringList objectNames() const { return m_objectNames; }

private:
    void poll();

    Ready m_ready;
    QTimer *m_timer = nullptr;
    QPointer<QMessageBox> m_current;
    QStringList m_texts;
    QStringList m_objectNames;
};

// Counts the events of one type an object receives; it may outlive the object.
class EventCounter : public QObject
{
public:
    EventCounter(QObject *watched, QEvent::Type type);
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QEvent::Type m_type;
    int m_count = 0;
};

// Runs the current thread's events until done() holds or the deadline passes;
// returns done() at the end.
bool processUntil(const std::function<bool()> &done, int deadlineMs = 5000);

} // namespace startup_test

#endif
