// Lets the start-up picture load while the application object is being made, which takes the main thread's first tens of milliseconds.
#include "desktop/picture_in_advance.h"

#include "desktop/background_work.h"
#include "desktop/picture.h"

#include <QThread>

namespace desktop {

PictureInAdvance::PictureInAdvance(const QString &fileName)
    : m_fileName(fileName)
{
    // Qt takes the first thread that asks who it is for the main one, and the reader
    // below makes Qt objects; asking here settles it before the reader starts.
    QThread::currentThread();
    // Where no thread could be had, take() reads the file itself.
    m_early = startInBackground(loadPictureWithoutQtDecoder, m_fileName);
}

QImage PictureInAdvance::take()
{
    if (m_early.valid()) {
        std::optional<QImage> early = m_early.get();
        if (early)
            return *std::move(early);
    }
    return loadPicture(m_fileName);
}

} // namespace desktop
