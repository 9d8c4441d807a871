// Runs files through the word-file and picture readers and prints each outcome in a form that is the same on every machine: accepted with a digest of what was read, or refused with the error's text.
//
// Usage: seed_outcomes (--words FOLDER | --pictures FOLDER)...
//        seed_outcomes --machine
// Every file under each folder is read, in the order of their names; a file is named by
// its path inside its folder, so two machines' outputs compare byte for byte. --machine
// tells the byte order and the signedness of char the program was built for.
#include "desktop/picture.h"
#include "../../fuzz/game/fuzz_source.h"
#include "game/io_error.h"
#include "game/word_list.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every value in a fixed byte order, whatever the machine's own.
void addNumber(QCryptographicHash &hash, std::uint64_t value)
{
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(value >> (56 - 8 * i));
    hash.addData(QByteArrayView(bytes, 8));
}

std::string hex(const QCryptographicHash &hash)
{
    return hash.result().toHex().toStdString();
}

std::string wordsDigest(const game::WordList &list)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const std::string &slot : list) {
        addNumber(hash, slot.size());
        hash.addData(QByteArrayView(slot.data(), qsizetype(slot.size())));
    }
    return hex(hash);
}

std::string wordsSummary(const game::WordList &list)
{
    const auto filled = std::count_if(list.begin(), list.end(), [](const std::string &s) { return !s.empty(); });
    return "accepted, " + std::to_string(filled) + " slots filled, " + wordsDigest(list);
}

// The file read as the fuzzer reads its inputs (the first byte picks the reads), and as
// the game reads its word file, from the file system.
std::string wordOutcome(const fs::path &file)
{
    std::string line;
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly))
        return "cannot be opened";
    const QByteArray bytes = in.readAll();
    auto list = std::make_unique<game::WordList>();
    if (bytes.isEmpty()) {
        line = "fuzzed: empty";
    } else {
        fuzzing::FuzzSource source(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
        try {
            game::readWordLines(source, *list);
            line = "fuzzed: " + wordsSummary(*list);
        } catch (const game::IoError &error) {
            line = "fuzzed: refused, " + std::to_string(error.code()) + " " + error.what();
        }
    }
    try {
        game::loadWordList(*list, game::systemFileOpener(), file.string());
        line += "; as a word file: " + wordsSummary(*list);
    } catch (const game::IoError &error) {
        line += "; as a word file: refused, " + std::to_string(error.code()) + " " + error.what();
    }
    return line;
}

std::string pictureDigest(const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    addNumber(hash, std::uint64_t(image.format()));
    addNumber(hash, std::uint64_t(image.width()));
    addNumber(hash, std::uint64_t(image.height()));
    addNumber(hash, std::uint64_t(image.colorCount()));
    for (const QRgb colour : image.colorTable())
        addNumber(hash, colour);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            addNumber(hash, image.pixel(x, y));
    }
    return hex(hash);
}

std::string pictureOutcome(const fs::path &file)
{
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly))
        return "cannot be opened";
    try {
        const QImage image = desktop::loadPictureFromBytes(in.readAll());
        if (image.isNull())
            return "accepted, empty";
        return "accepted, " + std::to_string(image.width()) + " x " + std::to_string(image.height()) + ", "
               + pictureDigest(image);
    } catch (const desktop::PictureError &error) {
        return std::string("refused, ") + error.what();
    }
}

std::vector<fs::path> filesUnder(const fs::path &folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && std::string(argv[1]) == "--machine") {
        std::printf("%s, %s char\n", std::endian::native == std::endian::big ? "big-endian" : "little-endian",
                    std::is_signed_v<char> ? "signed" : "unsigned");
        return 0;
    }
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s (--words FOLDER | --pictures FOLDER)... | --machine\n", argv[0]);
        return 2;
    }
    try {
        for (int i = 1; i + 1 < argc; i += 2) {
            const std::string kind = argv[i];
            if (kind != "--words" && kind != "--pictures") {
                std::fprintf(stderr, "%s: unknown kind %s\n", argv[0], argv[i]);
                return 2;
            }
            const fs::path folder = argv[i + 1];
            const std::vector<fs::path> files = filesUnder(folder);
            if (files.empty()) {
                std::fprintf(stderr, "%s: no files under %s\n", argv[0], argv[i + 1]);
                return 1;
            }
            for (const fs::path &file : files) {
                const std::string outcome = kind == "--words" ? wordOutcome(file) : pictureOutcome(file);
                std::printf("%s %s: %s\n", kind.c_str() + 2, file.lexically_relative(folder).generic_string().c_str(),
                            outcome.c_str());
            }
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
