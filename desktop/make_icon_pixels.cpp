// Build tool: turns a rendered PNG of the suite's icon into the raw pixels the programs use in place.
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <cstdio>

// Usage: make_icon_pixels <rendered.png> <side> <output>
// Writes side x side pixels, premultiplied ARGB in this machine's byte order, row after
// row without padding: what QImage::Format_ARGB32_Premultiplied holds in memory.
int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon_pixels <rendered.png> <side> <output>\n");
        return 2;
    }
    bool sideIsNumber = false;
    const int side = QString::fromLocal8Bit(argv[2]).toInt(&sideIsNumber);
    const QImage rendered(QString::fromLocal8Bit(argv[1]));
    if (!sideIsNumber || side <= 0 || rendered.size() != QSize(side, side)) {
        std::fprintf(stderr, "make_icon_pixels: %s is not a %s px square picture\n", argv[1], argv[2]);
        return 1;
    }
    const QImage pixels = rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QSaveFile output(QString::fromLocal8Bit(argv[3]));
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "make_icon_pixels: cannot write %s\n", argv[3]);
        return 1;
    }
    // A row of 32-bit pixels is never padded, so the picture is one block.
    const qint64 size = pixels.sizeInBytes();
    if (output.write(reinterpret_cast<const char *>(pixels.constBits()), size) != size
        || !output.commit()) {
        std::fprintf(stderr, "make_icon_pixels: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
