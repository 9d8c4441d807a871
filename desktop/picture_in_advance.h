// Reads a picture on a thread of its own while the program starts, for the window that shows it later.
#ifndef DESKTOP_PICTURE_IN_ADVANCE_H
#define DESKTOP_PICTURE_IN_ADVANCE_H

#include <QImage>
#include <QString>

#include <future>
#include <optional>

namespace desktop {

// Starts reading fileName at once, on a thread of its own, as far as that can go before
// the application object exists; take() then gives what loadPicture(fileName) would have.
// Made on the program's main thread, before any other thread uses Qt.
class PictureInAdvance
{
public:
    explicit PictureInAdvance(const QString &fileName);

    // Waits for the thread and finishes on the calling thread what needs Qt's decoder.
    // Throws PictureError as loadPicture does. A second call reads the file again.
    QImage take();

private:
    QString m_fileName;
    // A future of std::async waits for its thread when it goes, taken or not, so the
    // thread never outlives the object.
    std::future<std::optional<QImage>> m_early;
};

} // namespace desktop

#endif
