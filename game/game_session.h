// The game's controller: rounds, turns, attempts, scores and the messages the players see.
#pragma once

#include "game/board.h"
#include "game/word_list.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class GameView;
class RandomSource;

enum class TurnState { Player1ToPlay, Player2ToPlay, RoundOver };

inline constexpr const char *kMessageRightWord = "Dit is het goede woord";
inline constexpr const char *kMessageEmptyGuess = "Vul letters in";
inline constexpr const char *kMessagePlayer1Wins = "Speler 1 wint";
inline constexpr const char *kMessagePlayer2Wins = "Speler 2 wint";
inline constexpr const char *kMessageDraw = "Gelijkspel";

// The message after player 2's sixth guess, naming both words as stored.
std::string lossMessage(std::string_view secret1, std::string_view secret2);
// "De score speler 1 is N", and for player 2 the same with a leading space.
std::string formatScoreText(int player, int score);

// Players are numbered 1 (left) and 2 (right) in every call.
class GameSession
{
public:
    static constexpr int kInputLimit = 5;
    static constexpr int kMaxAttempts = 6;

    GameSession(GameView &view, RandomSource &random, const FileOpener &files = systemFileOpener());
    ~GameSession();
    GameSession(const GameSession &) = delete;
    GameSession &operator=(const GameSession &) = delete;

    // The main window's handlers, named after them.
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    // What the player typed; kept to the input limit.
    void setInputText(int player, std::string_view text);

    const PlayerBoard &board(int player) const;
    const std::string &inputText(int player) const;
    bool guessEnabled(int player) const;
    const std::string &scoreText(int player) const;
    int score(int player) const;
    int attempts(int player) const;
    const SecretWord &secretWord(int player) const;
    TurnState turnState() const;

private:
    struct Player
    {
        int score = 0;
        int attempts = 0;
        SecretWord secret;
        PlayerBoard board;
        std::string input;
        bool guessEnabled = false;
        std::string scoreText;
    };

    Player &player(int number);
    const Player &player(int number) const;
    void guess(int number);
    void drawSecretWords();
    void refreshThenShowMessage(const std::string &text);

    GameView &m_view;
    RandomSource &m_random;
    const FileOpener &m_files;
    std::unique_ptr<WordList> m_words;
    std::array<Player, 2> m_players;
};

} // namespace game
