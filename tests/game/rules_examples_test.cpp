// Every worked example of the players' rules, in Dutch and in English, marked as the game marks it.
#include "game/board.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// How one text writes its examples: "<secret word> WORD, <guess word> WORD: M M M M M",
// each M one of the text's three mark letters.
struct Language
{
    const char *name;
    const char *file; // in the docs folder
    const char *secretWord;
    const char *guessWord;
    char exact, elsewhere, absent;
};

const Language kLanguages[] = {
    {"Dutch", "spelregels.txt", "geheim", "gok", 'R', 'G', '-'},
    {"English", "playing.md", "secret", "guess", 'R', 'Y', '-'},
};

struct Example
{
    std::string secret, guess, marks; // marks as E(xact), L (elsewhere), A(bsent)
    int line;
};

std::vector<std::string> linesOf(const Language &language)
{
    const std::filesystem::path file = std::filesystem::path(u8"" VIJFRAAD_DOCS_DIR) / language.file;
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << file.string();
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The examples of a text. A line that names both words but is not an example in the
// form above fails, so that a mistyped example is not left out unseen.
std::vector<Example> examplesOf(const Language &language)
{
    const std::string marks = std::string("[") + language.exact + language.elsewhere + "\\" + language.absent + "]";
    const std::regex example(std::string("^ +") + language.secretWord + " ([^ ,]+), " + language.guessWord
                             + " ([^ :]+): (" + marks + ") (" + marks + ") (" + marks + ") (" + marks + ") ("
                             + marks + ")$");
    const std::regex mentions(std::string("\\b") + language.secretWord + " .*\\b" + language.guessWord + " ");
    std::vector<Example> examples;
    const std::vector<std::string> lines = linesOf(language);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch parts;
        if (std::regex_match(lines[i], parts, example)) {
            std::string looks;
            for (int place = 3; place <= 7; ++place) {
                const char mark = parts[place].str().front();
                looks += mark == language.exact ? 'E' : mark == language.elsewhere ? 'L' : 'A';
            }
            examples.push_back({parts[1], parts[2], looks, static_cast<int>(i + 1)});
        } else {
            EXPECT_FALSE(std::regex_search(lines[i], mentions))
                    << language.file << ":" << i + 1 << " reads like an example but is not one: " << lines[i];
        }
    }
    return examples;
}

std::string looksOf(const game::RowMarks &marks)
{
    std::string looks;
    for (const game::CellMark &cell : marks)
        looks += game::hasLook(cell, game::MarkExact) ? 'E' : game::hasLook(cell, game::MarkElsewhere) ? 'L' : 'A';
    return looks;
}

TEST(RulesExamples, EveryExampleIsMarkedAsTheGameMarksIt)
{
    for (const Language &language : kLanguages) {
        SCOPED_TRACE(language.name);
        const std::vector<Example> examples = examplesOf(language);
        // One for each mark, red over yellow, the uncounted letters, capitals and a
        // short guess, at the least.
        EXPECT_GE(examples.size(), 7u);
        std::string seen;
        for (const Example &example : examples) {
            SCOPED_TRACE(testing::Message() << language.file << ":" << example.line);
            EXPECT_EQ(looksOf(game::markGuess(example.guess, example.secret)), example.marks)
                    << "secret " << example.secret << ", guess " << example.guess;
            seen += example.marks;
        }
        for (const char look : {'E', 'L', 'A'})
            EXPECT_NE(seen.find(look), std::string::npos) << "no example shows the mark " << look;
    }
}

// The English rules are the Dutch ones for a developer: the same examples, in the same order.
TEST(RulesExamples, TheDutchAndEnglishTextsGiveTheSameExamples)
{
    const std::vector<Example> dutch = examplesOf(kLanguages[0]);
    const std::vector<Example> english = examplesOf(kLanguages[1]);
    ASSERT_EQ(dutch.size(), english.size());
    for (std::size_t i = 0; i < dutch.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "example " << i + 1);
        EXPECT_EQ(dutch[i].secret, english[i].secret);
        EXPECT_EQ(dutch[i].guess, english[i].guess);
        EXPECT_EQ(dutch[i].marks, english[i].marks);
    }
}

} // namespace
