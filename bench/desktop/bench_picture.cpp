// Times loadPicture on a large bitmap beside a plain QImage load of the same file.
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

// An 8000 x 8000 24-bit bitmap (192 MB), written once per run and removed at exit.
class LargeBitmap
{
public:
    LargeBitmap()
    {
        const QByteArray rows = pixelRows();
        const quint32 pixelBytes = quint32(rows.size()) * kSide;
        QByteArray header("BM");
        append32(header, 54 + pixelBytes);
        append32(header, 0);
        append32(header, 54);
        append32(header, 40);
        append32(header, kSide);
        append32(header, kSide);
        append32(header, 1 | 24 << 16); // planes, bits a pixel
        append32(header, 0);
        append32(header, pixelBytes);
        append32(header, 3780);
        append32(header, 3780);
        append32(header, 0);
        append32(header, 0);

        QFile file(path());
        bool written = m_dir.isValid() && file.open(QIODevice::WriteOnly) && file.write(header) == 54;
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

    // Every row the same gradient: the decoder's work does not depend on the values.
    static QByteArray pixelRows()
    {
        QByteArray row(kSide * 3, '\0');
        for (int x = 0; x < kSide; ++x) {
            row[3 * x] = char(x);
            row[3 * x + 1] = char(x >> 4);
            row[3 * x + 2] = char(255 - x % 256);
        }
        return row;
    }

    QTemporaryDir m_dir;
};

const QString &largeBitmapPath()
{
    static const LargeBitmap bitmap;
    static const QString path = bitmap.path();
    return path;
}

void loadPicture(benchmark::State &state)
{
    const QString &path = largeBitmapPath();
    for (auto _ : state) {
        const QImage image = desktop::loadPicture(path);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void plainQImageLoad(benchmark::State &state)
{
    const QString &path = largeBitmapPath();
    for (auto _ : state) {
        const QImage image(path, "BMP");
        if (image.isNull())
            state.SkipWithError("Qt could not load the bitmap");
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(loadPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(plainQImageLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    // The picture takes 256 MB decoded, twice Qt's default allocation limit; both loads get
    // the same room, which is what loadPicture's own size guard allows.
    QImageReader::setAllocationLimit(int(desktop::kMaxPicturePixels * 4 >> 20));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    largeBitmapPath();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
