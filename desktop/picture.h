// Loads the pictures shown in the windows; only Windows bitmaps are understood.
#ifndef DESKTOP_PICTURE_H
#define DESKTOP_PICTURE_H

#include <QImage>

#include <stdexcept>

class QByteArray;
class QString;

namespace desktop {

// A picture that cannot be loaded; what() is the message in UTF-8.
class PictureError : public std::runtime_error
{
public:
    explicit PictureError(const QString &message);

    QString message() const;
};

// The most pixels a picture may have: 8192 x 8192, a 256 MB image at 32 bits a pixel.
inline constexpr qint64 kMaxPicturePixels = qint64(8192) * 8192;

// Reads the picture in fileName (relative names are taken from the working directory).
// The extension chooses the reader: ".bmp", in any case, is the only one known.
// An empty file gives a null image. Throws PictureError.
QImage loadPicture(const QString &fileName);

// The bitmap reader itself, given the file's contents. Pictures of more than maxPixels
// pixels are refused, and so are pixels that cannot be decoded as written: a broken or
// top-down run-length stream, a colour the table lacks, overlapping or gapped colour masks.
// Channels of any width are scaled to 8 bits over their full range; alpha comes from an
// alpha mask, and without one the picture is opaque. Throws PictureError.
QImage loadPictureFromBytes(const QByteArray &bytes, qint64 maxPixels = kMaxPicturePixels);

} // namespace desktop

#endif
