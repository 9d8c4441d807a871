// The word list's fixed slots, the word-file loader and the draw of a round's secret words.
#pragma once

#include "game/word_file.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace game {

class RandomSource;

inline constexpr std::size_t kWordSlots = 1227;
// The last slot is read but never drawn.
inline constexpr int kDrawableSlots = 1226;
inline constexpr const char *kWordFileName = "vijfletters.txt";

using WordList = std::array<std::string, kWordSlots>;
using SecretWord = std::string;

// Fills the slots from the lines of source: LF ends a line, every CR is
// dropped, byte 26 (Ctrl-Z) ends the data as the classic text reader did,
// and reading stops after the last slot. Slots past the data are emptied.
// Throws IoError from the source; the slots read so far stay filled.
void readWordLines(ByteSource &source, WordList &list);

// Loads the word file by its relative name. An absent file (or a directory
// of that name) fails the way the classic runtime's close of an unopened file
// did, with I/O error 103. Throws IoError.
void loadWordList(WordList &list, const FileOpener &opener = systemFileOpener(),
                  const std::string &fileName = kWordFileName);

// Player 1's and player 2's secret words, always from two different slots.
std::pair<SecretWord, SecretWord> pickSecretWords(const WordList &list, RandomSource &random);

} // namespace game
