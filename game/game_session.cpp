// Turns, scores and round ends, in the order the players see their effects.
#include "game/game_session.h"

#include "game/game_view.h"
#include "game/io_error.h"
#include "game/random_source.h"

#include <stdexcept>

namespace game {

std::string lossMessage(std::string_view secret1, std::string_view secret2)
{
    std::string text = "helaas, de woorden zijn niet geraden, het woord voor speler 1 was ' ";
    text += secret1;
    text += " ' en het woord voor speler 2 was ' ";
    text += secret2;
    text += " ' ";
    return text;
}

std::string formatScoreText(int player, int score)
{
    // Any number other than 1 takes the second form: player 2 with score 3 gives " De score speler
    // 2 is 3".
    return (player == 1 ? "De score speler 1 is " : " De score speler 2 is ") + std::to_string(score);
}

// The view, the random source and the file opener are held by reference and must outlive the
// session. The word list starts out unloaded, and both guess flags are off until FormCreate runs.
GameSession::GameSession(GameView &view, RandomSource &random, const FileOpener &files)
    : m_view(view)
    , m_random(random)
    , m_files(files)
    , m_words(std::make_unique<WordList>())
{
}

GameSession::~GameSession() = default;

GameSession::Player &GameSession::player(int number)
{
    // Checked before the subtraction below, so a bad number throws instead of indexing outside the
    // two-element array.
    if (number != 1 && number != 2)
        throw std::out_of_range("player must be 1 or 2");
    return m_players[static_cast<std::size_t>(number - 1)];
}

const GameSession::Player &GameSession::player(int number) const
{
    // Shares the range check with the other overload, which changes nothing itself, so casting
    // const away is harmless here.
    return const_cast<GameSession *>(this)->player(number);
}

void GameSession::refreshThenShowMessage(const std::string &text)
{
    // Refreshing first gives the view the new board before the players read the message about it.
    m_view.refresh();
    m_view.showMessage(text);
}

void GameSession::FormCreate()
{
    for (Player &p : m_players) {
        p.score = 0;
        p.attempts = 0;
    }
    m_players[0].guessEnabled = true;
    m_players[1].guessEnabled = false;
    // Must come before drawSecretWords, which draws from this source. Later rounds go on with the
    // same sequence, as nothing else here seeds it.
    m_random.seedFromClock();
    for (Player &p : m_players) {
        p.input.clear();
        p.scoreText.clear();
        resetBoard(p.board);
    }
    try {
        loadWordList(*m_words, m_files);
    } catch (const IoError &error) {
        // The round is never started: the board stays empty and the inputs hold no hints.
        m_view.refresh();
        m_view.reportError(error.what());
        return;
    }
    drawSecretWords();
    m_view.refresh();
}

void GameSession::drawSecretWords()
{
    // Each hint replaces whatever was left in that player's input, so a new round starts from the
    // first byte of the secret.
    auto [first, second] = pickSecretWords(*m_words, m_random);
    m_players[0].secret = std::move(first);
    m_players[1].secret = std::move(second);
    // An empty slot gives an empty hint.
    for (Player &p : m_players)
        p.input = p.secret.substr(0, 1);
}

void GameSession::Button1Click()
{
    guess(1);
}

void GameSession::Button2Click()
{
    guess(2);
}

void GameSession::guess(int number)
{
    Player &me = player(number);
    if (!me.guessEnabled)
        return;
    // 3 - number gives the opponent: 1 becomes 2, and 2 becomes 1.
    Player &other = player(3 - number);
    // The turn passes before the guess is judged, so the branches below that end the round must
    // clear both flags again.
    me.guessEnabled = false;
    other.guessEnabled = true;

    // The row shows the guess in upper case, while evaluateGuess below compares the input as
    // typed.
    shiftHistory(me.board, upperCaseAscii(me.input));
    ++me.attempts;
    // Needs the count already raised and not yet reset: the third guess reveals history row 2, the
    // sixth row 5.
    revealRows(me.board, me.attempts);

    if (me.attempts == kMaxAttempts) {
        me.attempts = 0;
        // Player 1's sixth guess only resets the count, since player 2 still has a sixth turn to
        // come.
        if (number == 2) {
            refreshThenShowMessage(lossMessage(m_players[0].secret, m_players[1].secret));
            m_players[0].guessEnabled = false;
            m_players[1].guessEnabled = false;
        }
    }

    // By now the turn has passed and the attempt is counted, so an empty guess costs both.
    if (me.input.empty()) {
        refreshThenShowMessage(kMessageEmptyGuess);
        return;
    }

    if (evaluateGuess(me.board, me.input, me.secret)) {
        refreshThenShowMessage(kMessageRightWord);
        // The score changes after the message's refresh, so its text reaches the view with the
        // refresh at the end.
        ++me.score;
        m_players[0].guessEnabled = false;
        m_players[1].guessEnabled = false;
        me.scoreText = formatScoreText(number, me.score);
    }
    m_view.refresh();
}

void GameSession::Button3Click()
{
    const int one = m_players[0].score;
    const int two = m_players[1].score;
    if (one > two)
        refreshThenShowMessage(kMessagePlayer1Wins);
    if (two > one)
        refreshThenShowMessage(kMessagePlayer2Wins);
    if (one == two)
        refreshThenShowMessage(kMessageDraw);
    m_view.quit();
}

void GameSession::Button4Click()
{
    // Scores and their texts are left alone, so they carry over from round to round.
    for (Player &p : m_players) {
        p.attempts = 0;
        resetBoard(p.board);
    }
    m_players[0].guessEnabled = true;
    m_players[1].guessEnabled = false;
    drawSecretWords();
    m_view.refresh();
}

void GameSession::setInputText(int number, std::string_view text)
{
    // The limit counts bytes: "abcdefg" is kept as "abcde", and a UTF-8 letter outside ASCII uses
    // up more than one.
    player(number).input = std::string(text.substr(0, kInputLimit));
}

const PlayerBoard &GameSession::board(int number) const
{
    return player(number).board;
}

const std::string &GameSession::inputText(int number) const
{
    return player(number).input;
}

bool GameSession::guessEnabled(int number) const
{
    return player(number).guessEnabled;
}

const std::string &GameSession::scoreText(int number) const
{
    return player(number).scoreText;
}

int GameSession::score(int number) const
{
    return player(number).score;
}

int GameSession::attempts(int number) const
{
    return player(number).attempts;
}

const SecretWord &GameSession::secretWord(int number) const
{
    return player(number).secret;
}

TurnState GameSession::turnState() const
{
    // At most one flag is set at a time, so the order of these tests does not matter.
    if (m_players[0].guessEnabled)
        return TurnState::Player1ToPlay;
    if (m_players[1].guessEnabled)
        return TurnState::Player2ToPlay;
    return TurnState::RoundOver;
}

} // namespace game
