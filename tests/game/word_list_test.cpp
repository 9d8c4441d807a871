// The word file's line format, its failures, and the draw of two different slots.
#include "game/io_error.h"
#include "game/random_source.h"
#include "game/word_list.h"

#include "test_doubles.h"
#include "../support/file_system_cases.h"
#include "../support/unprivileged_rerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

using namespace game;
using testing_support::MemoryFiles;
using testing_support::ScriptedRandom;

namespace {

// Puts the bytes under the name the loader asks for and loads them into a new list. A chunk of 0
// serves reads as large as the loader asks; any other value caps each read at that many bytes. An
// IoError passes through to the caller.
std::unique_ptr<WordList> load(const std::string &bytes, std::size_t chunk = 0)
{
    MemoryFiles files;
    MemoryFiles::File file{bytes};
    file.chunk = chunk;
    files.put(kWordFileName, file);
    auto list = std::make_unique<WordList>();
    loadWordList(*list, files);
    return list;
}

struct LineCase
{
    const char *name;
    std::string bytes;
    std::vector<std::string> firstSlots; // the rest must be empty
};

class LineFormat : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(LineFormat, FillsSlotsAsTheFormatSays)
{
    const LineCase &c = GetParam();
    // Whole reads and one-byte reads must agree: a line may straddle any read.
    for (std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
        const auto list = load(c.bytes, chunk);
        // Walks all slots, not just the listed ones, so text that spills into a later slot fails
        // as well.
        for (std::size_t i = 0; i < kWordSlots; ++i) {
            const std::string expected = i < c.firstSlots.size() ? c.firstSlots[i] : std::string();
            ASSERT_EQ((*list)[i], expected) << c.name << ", slot " << i << ", chunk " << chunk;
        }
    }
}

// The last argument names each test after its case, so the names must be unique and hold only
// characters GoogleTest accepts, without spaces. In the case with a NUL the length is passed along
// with the literal, since the string would otherwise end at that NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineFormat,
    ::testing::Values(
        LineCase{"LfLines", "appel\nlepel\n", {"appel", "lepel"}},
        LineCase{"CrLfLines", "appel\r\nlepel\r\n", {"appel", "lepel"}},
        LineCase{"LoneCrIsDroppedAndDoesNotEndTheLine", "ap\rpel\rx\nlepel", {"appelx", "lepel"}},
        LineCase{"CrOnlyLineEndsGiveOneLine", "appel\rlepel\rmodel\r", {"appellepelmodel"}},
        LineCase{"CrCrLf", "appel\r\r\nlepel", {"appel", "lepel"}},
        LineCase{"LastLineWithoutLf", "appel\nlepel", {"appel", "lepel"}},
        LineCase{"EmptyLinesGiveEmptySlots", "\n\nappel\n\n", {"", "", "appel", ""}},
        LineCase{"NoLines", "", {}},
        LineCase{"KeptExactlyAsRead", " Appel \t\nLEPEL\n", {" Appel \t", "LEPEL"}},
        LineCase{"NulAndHighBytesAreKept", std::string("a\0b\xff\x80\n\xe9t\xe9\n", 10), {std::string("a\0b\xff\x80", 5), "\xe9t\xe9"}},
        // Ctrl-Z ends the data as the classic text reader did.
        LineCase{"CtrlZEndsTheData", "appel\nle\x1apel\nmodel\n", {"appel", "le"}},
        LineCase{"CtrlZAfterTheLastLine", "appel\n\x1a", {"appel"}}),
    [](const ::testing::TestParamInfo<LineCase> &info) { return info.param.name; });

// The file has 73 lines more than there are slots. Slot 1226, the last, must hold the 1227th line,
// and the lines after it must do no harm.
TEST(WordFile, ReadsOnlyTheFirst1227Lines)
{
    std::string bytes;
    for (int i = 0; i < 1300; ++i)
        bytes += "woord" + std::to_string(i) + "\n";
    const auto list = load(bytes);
    EXPECT_EQ((*list)[0], "woord0");
    EXPECT_EQ((*list)[1226], "woord1226");
}

TEST(WordFile, AMillionLinesStopAtTheLastSlot)
{
    std::string bytes;
    // Each line is 6 bytes with its newline, so a million of them fill exactly this much.
    bytes.reserve(6'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        bytes += "abcde\n";
    const auto list = load(bytes);
    for (const std::string &slot : *list)
        ASSERT_EQ(slot, "abcde");
}

TEST(WordFile, AHugeLineIsReadWhole)
{
    std::string line(64u << 20, 'q');
    // One carriage return deep inside the line must vanish, so the slot ends up one character
    // shorter than the 64 MiB line that was written.
    line[12345] = '\r';
    const auto list = load(line + "\nappel\n");
    EXPECT_EQ((*list)[0].size(), line.size() - 1);
    EXPECT_EQ((*list)[0].find('\r'), std::string::npos);
    EXPECT_EQ((*list)[1], "appel");
    EXPECT_EQ((*list)[2], "");
}

TEST(WordFile, ShortFileLeavesLaterSlotsEmptyEvenWhenReloaded)
{
    // Fills slots 0 to 3 first, so that the one-line reload has old words to clear. A loader that
    // only wrote the lines it found would leave "b" and "d" behind.
    auto list = load("a\nb\nc\nd\n");
    MemoryFiles files;
    files.put(kWordFileName, "x\n");
    loadWordList(*list, files);
    EXPECT_EQ((*list)[0], "x");
    EXPECT_EQ((*list)[1], "");
    EXPECT_EQ((*list)[3], "");
}

struct FailureCase
{
    const char *name;
    std::optional<MemoryFiles::File> file; // nullopt: no file of that name
    std::string message;
};

class LoadFailures : public ::testing::TestWithParam<FailureCase>
{
};

// Runs one failing load and compares the text of the IoError. An exception of another type is not
// caught here, and GoogleTest reports it as a failure of the test.
TEST_P(LoadFailures, RaiseTheRuntimesError)
{
    const FailureCase &c = GetParam();
    MemoryFiles files;
    if (c.file)
        files.put(kWordFileName, *c.file);
    WordList list;
    try {
        loadWordList(list, files);
        FAIL() << "no error raised";
    } catch (const IoError &error) {
        EXPECT_STREQ(error.what(), c.message.c_str());
    }
}

// The content is 12 bytes, and the count given is how many are served before the read fails. With
// 7 the loader gets "appel", the newline and "l", and then the error.
MemoryFiles::File failingRead(std::size_t after, int code)
{
    MemoryFiles::File file{"appel\nlepel\n"};
    file.failReadAfter = after;
    file.readError = code;
    return file;
}

MemoryFiles::File failingOpen(int code)
{
    MemoryFiles::File file{"appel\n"};
    file.openError = code;
    return file;
}

// An absent file is reported as 103, not as "File not found". Codes 30 and 23 show that a read
// error keeps the code it was thrown with, whether it comes on the first read or halfway through a
// line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailures,
    ::testing::Values(FailureCase{"Absent", std::nullopt, "I/O error 103"},
                      FailureCase{"AccessDenied", failingOpen(kIoAccessDenied), "File access denied"},
                      FailureCase{"TooManyOpenFiles", failingOpen(kIoTooManyOpenFiles), "Too many open files"},
                      FailureCase{"ReadFault", failingRead(0, kIoReadFault), "I/O error 30"},
                      FailureCase{"ReadFailsMidway", failingRead(7, 23), "I/O error 23"}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

// Eight bytes are the whole first line and "le" of the second. The cut-off line stays in its slot
// too, so after an error the list can hold part of a word.
TEST(WordFile, AReadErrorKeepsTheSlotsReadSoFar)
{
    MemoryFiles files;
    files.put(kWordFileName, failingRead(8, kIoReadFault));
    WordList list;
    EXPECT_THROW(loadWordList(list, files), IoError);
    EXPECT_EQ(list[0], "appel");
    EXPECT_EQ(list[1], "le");
}

// Some codes have a text of their own, such as 2 and 5; the others, known or not, come out as "I/O
// error" and the number.
TEST(IoErrors, TextsAndErrnoMapping)
{
    EXPECT_EQ(ioErrorText(5), "File access denied");
    EXPECT_EQ(ioErrorText(103), "I/O error 103");
    EXPECT_EQ(ioErrorText(2), "File not found");
    EXPECT_EQ(ioErrorText(999), "I/O error 999");
    EXPECT_EQ(ioErrorText(kIoSharingViolation), "I/O error 32");
    EXPECT_EQ(ioCodeFromErrno(EACCES), kIoAccessDenied);
    EXPECT_EQ(ioCodeFromErrno(ENOENT), kIoFileNotFound);
    EXPECT_EQ(ioCodeFromErrno(EIO), kIoReadFault);
    EXPECT_EQ(ioCodeFromErrno(EMFILE), kIoTooManyOpenFiles);
}

// The real file system, in a folder of the test's own.
class RealFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loader opens the word file by a relative name, so the test has to move into its own
        // folder. The old working directory is saved before the change because it belongs to the
        // whole process and later tests depend on it.
        m_dir = makeScratchFolder("wordfile");
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
    }
    void TearDown() override
    {
        // Leave the folder before deleting it: a system may refuse to remove the current
        // directory, and the next test needs one that exists.
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }
    static void write(const std::string &bytes)
    {
        // Binary mode keeps line ends as given, also on Windows. The stream is a temporary, so the
        // file is flushed and closed when the statement ends, before any load.
        std::ofstream(kWordFileName, std::ios::binary) << bytes;
    }
    // Loads from the real file system into a fresh list and turns the outcome into text, so that
    // success and failure can be compared in one line.
    static std::string loadError()
    {
        WordList list;
        try {
            loadWordList(list);
        } catch (const IoError &error) {
            return error.what();
        }
        return "no error";
    }

    std::filesystem::path m_dir, m_old;
};

TEST_F(RealFiles, LoadsByTheRelativeName)
{
    write("appel\r\nlepel");
    WordList list;
    loadWordList(list);
    EXPECT_EQ(list[0], "appel");
    EXPECT_EQ(list[1], "lepel");
    EXPECT_EQ(list[2], "");
}

TEST_F(RealFiles, AbsentFileAndDirectoryAndFifoCountAsNoFile)
{
    EXPECT_EQ(loadError(), "I/O error 103");
    std::filesystem::create_directory(kWordFileName);
    EXPECT_EQ(loadError(), "I/O error 103");
    // The directory has to go first, or the FIFO could not take its name.
    std::filesystem::remove(kWordFileName);
    // A FIFO would block a reader forever (where there are FIFOs: not on Windows).
    if (makeFifo(kWordFileName)) {
        EXPECT_EQ(loadError(), "I/O error 103");
    }
}

TEST_F(RealFiles, UnreadableFileIsRefusedWithTheSystemsReason)
{
    if (runsAsRoot()) { // root reads every file
        rerunCurrentTestUnprivileged();
        return;
    }
    write("appel\n");
    // A named object, so that it still exists while loadError runs below. The file must have been
    // written before this point.
    const UnreadableFile refused(kWordFileName);
    ASSERT_TRUE(refused.holds());
    // Windows: another program holds it and shares nothing. Elsewhere: no read permission.
    EXPECT_EQ(loadError(), systemSharesByMode() ? "I/O error 32" : "File access denied");
}

// Another program has the file open: one writing it keeps the game from reading it where
// the system shares files by mode, as the runtime's sharing violation; one only reading it
// never does.
TEST_F(RealFiles, AFileOpenElsewhereIsReadUnlessSomeoneWritesIt)
{
    write("appel\nlepel\n");
    const struct
    {
        const char *name;
        HeldFile::Access access;
        bool refused;
    } cases[] = {
        {"held for reading", HeldFile::Access::Reading, false},
        {"held for writing", HeldFile::Access::Writing, systemSharesByMode()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so one case's hold ends before the next begins.
        const HeldFile held(kWordFileName, c.access);
        ASSERT_TRUE(held.holds());
        EXPECT_EQ(loadError(), c.refused ? "I/O error 32" : "no error");
        if (!c.refused) {
            WordList list;
            loadWordList(list);
            // Checks the second line, to show that the words were really read and not just that no
            // error came.
            EXPECT_EQ(list[1], "lepel");
        }
    }
}

// While the game reads the file, other programs may read it too but, where the system
// shares files by mode, not write it.
TEST_F(RealFiles, WhileReadTheFileIsKeptFromWriters)
{
    write("appel\n");
    // The source is kept in a variable so that the file stays open during the two attempts below.
    const std::unique_ptr<ByteSource> source = systemFileOpener().open(kWordFileName);
    EXPECT_EQ(openableForWriting(kWordFileName), !systemSharesByMode());
    EXPECT_TRUE(HeldFile(kWordFileName, HeldFile::Access::Reading).holds());
    char bytes[8] = {};
    // The buffer is larger than the file, so the read returns the 6 bytes there are. It comes
    // after the other openings to show that they did not disturb this source.
    EXPECT_EQ(source->read(bytes, sizeof bytes), 6u);
    EXPECT_EQ(std::string(bytes, 6), "appel\n");
}

TEST_F(RealFiles, TheRealOpenerRefusesAnythingButAPlainFile)
{
    // Swapped in after the existence test, a directory is still refused.
    std::filesystem::create_directory("d");
    // Says that the file exists whatever the name, and then opens the directory through the real
    // opener. That gets past the existence test, so the refusal must come from the opening itself.
    class DirectoryOpener final : public FileOpener
    {
    public:
        bool fileExists(const std::string &) const override { return true; }
        std::unique_ptr<ByteSource> open(const std::string &) const override
        {
            return systemFileOpener().open("d");
        }
    } opener;
    WordList list;
    try {
        loadWordList(list, opener);
        FAIL() << "no error raised";
    } catch (const IoError &error) {
        // The real opener refuses anything but a plain file at open time.
        EXPECT_STREQ(error.what(), "File not found");
    }
}

// The second draw has one value fewer, and a value at or above the first index moves up by one.
// After a first index of 7, a draw of 6 gives slot 6 and a draw of 7 gives slot 8; after 0, a draw
// of 1224 gives slot 1225.
TEST(Draw, FirstIndexComesFromTheDrawableRangeAndSecondSkipsIt)
{
    WordList list;
    for (std::size_t i = 0; i < kWordSlots; ++i)
        list[i] = std::string("w").append(std::to_string(i));

    struct Case
    {
        int first, secondDraw;
        const char *one, *two;
    };
    const Case cases[] = {
        {0, 0, "w0", "w1"},          {0, 1224, "w0", "w1225"}, {1225, 0, "w1225", "w0"},
        {1225, 1224, "w1225", "w1224"}, {7, 6, "w7", "w6"},     {7, 7, "w7", "w8"},
    };
    for (const Case &c : cases) {
        ScriptedRandom random{c.first, c.secondDraw};
        const auto [one, two] = pickSecretWords(list, random);
        EXPECT_EQ(one, c.one);
        EXPECT_EQ(two, c.two);
        // The ranges asked for are part of the rule: 1226 for the first word leaves out the last
        // slot, 1225 for the second leaves out the slot already taken.
        EXPECT_EQ(random.ranges, (std::vector<int>{1226, 1225}));
    }
}

TEST(Draw, EqualTextsInTwoSlotsCanBothBeDrawn)
{
    WordList list;
    list[3] = "appel";
    list[4] = "appel";
    // The second 3 is not below the first index, so it becomes slot 4. The draw keeps the slots
    // apart, not the words.
    ScriptedRandom random{3, 3};
    EXPECT_EQ(pickSecretWords(list, random), std::make_pair(SecretWord("appel"), SecretWord("appel")));
}

TEST(Draw, AnOutOfRangeSourceIsRefused)
{
    WordList list;
    // 1226 is just past what below(1226) may return, yet it is a real slot of the list. A plain
    // index check on the list would let it through, so the draw has to check the value itself.
    ScriptedRandom random{1226, 0};
    EXPECT_THROW(pickSecretWords(list, random), std::out_of_range);
}

TEST(Draw, ClockSeededDrawsNeverShareASlotAndNeverTakeTheLast)
{
    WordList list;
    // Each slot gets a different text, so comparing the words below amounts to comparing the
    // slots.
    for (std::size_t i = 0; i < kWordSlots; ++i)
        list[i] = std::to_string(i);
    ClockSeededRandom random;
    random.seedFromClock();
    std::set<std::string> seenFirst;
    for (int round = 0; round < 20000; ++round) {
        const auto [one, two] = pickSecretWords(list, random);
        ASSERT_NE(one, two);
        ASSERT_NE(one, "1226");
        ASSERT_NE(two, "1226");
        seenFirst.insert(one);
    }
    // 20000 uniform draws over 1226 slots miss one with negligible chance.
    EXPECT_EQ(seenFirst.size(), 1226u);
}

} // namespace
