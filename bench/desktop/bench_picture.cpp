// Times loadPicture on large 24- and 16-bit bitmaps beside a plain QImage load of the same files.
#include "desktop/picture.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSide = 8000;

// An 8000 x 8000 bitmap of 24 bits a pixel (192 MB), or of 16 with 5-6-5 colour masks
// (128 MB), written once per run and removed at exit.
class LargeBitmap
{
public:
    explicit LargeBitmap(int bitCount)
    {
        const QByteArray rows = bitCount == 16 ? rows565() : rows24();
        const QByteArray masks = bitCount == 16 ? masks565() : QByteArray();
        const quint32 headerBytes = 54 + quint32(masks.size());
        const quint32 pixelBytes = quint32(rows.size()) * kSide;
        QByteArray header("BM");
        append32(header, headerBytes + pixelBytes);
        append32(header, 0);
        append32(header, headerBytes);
        append32(header, 40);
        append32(header, kSide);
        append32(header, kSide);
        append32(header, 1 | quint32(bitCount) << 16); // planes, bits a pixel
        append32(header, masks.isEmpty() ? 0 : 3);      // uncompressed, or colour masks
        append32(header, pixelBytes);
        append32(header, 3780);
        append32(header, 3780);
        append32(header, 0);
        append32(header, 0);
        header += masks;

        QFile file(path());
        bool written = m_dir.isValid() && file.open(QIODevice::WriteOnly)
                       && file.write(header) == header.size();
        for (int y = 0; written && y < kSide; ++y)
            written = file.write(rows) == rows.size();
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path()));
            std::exit(1);
        }
    }

    QString path() const { return m_dir.filePath(QStringLiteral("groot.bmp")); }

private:
    static void append32(QByteArray &out, quint32 value)
    {
        for (int i = 0; i < 4; ++i)
            out.append(char(value >> (8 * i)));
    }

    // Every row the same gradient: the decoders' work does not depend on the values.
    static QByteArray rows24()
    {
        QByteArray row(kSide * 3, '\0');
        for (int x = 0; x < kSide; ++x) {
            row[3 * x] = char(x);
            row[3 * x + 1] = char(x >> 4);
            row[3 * x + 2] = char(255 - x % 256);
        }
        return row;
    }

    static QByteArray rows565()
    {
        QByteArray row(kSide * 2, '\0');
        for (int x = 0; x < kSide; ++x) {
            const quint16 pixel = quint16(x * 7919); // every value turns up, in no order
            row[2 * x] = char(pixel);
            row[2 * x + 1] = char(pixel >> 8);
        }
        return row;
    }

    static QByteArray masks565()
    {
        QByteArray masks;
        append32(masks, 0xf800);
        append32(masks, 0x07e0);
        append32(masks, 0x001f);
        return masks;
    }

    QTemporaryDir m_dir;
};

const QString &largeBitmapPath(int bitCount)
{
    if (bitCount == 16) {
        static const LargeBitmap bitmap(16);
        static const QString path = bitmap.path();
        return path;
    }
    static const LargeBitmap bitmap(24);
    static const QString path = bitmap.path();
    return path;
}

// The argument is the bits a pixel of the picture loaded.
void loadPicture(benchmark::State &state)
{
    const QString &path = largeBitmapPath(int(state.range(0)));
    for (auto _ : state) {
        const QImage image = desktop::loadPicture(path);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void plainQImageLoad(benchmark::State &state)
{
    const QString &path = largeBitmapPath(int(state.range(0)));
    for (auto _ : state) {
        const QImage image(path, "BMP");
        if (image.isNull())
            state.SkipWithError("Qt could not load the bitmap");
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(loadPicture)->Arg(24)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(plainQImageLoad)->Arg(24)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    // The picture takes 256 MB decoded, twice Qt's default allocation limit; both loads get
    // the same room, which is what loadPicture's own size guard allows.
    QImageReader::setAllocationLimit(int(desktop::kMaxPicturePixels * 4 >> 20));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    largeBitmapPath(24);
    largeBitmapPath(16);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
