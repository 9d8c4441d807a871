// Whole games through the session, with a scripted draw and a view that records every effect.
#include "game/game_session.h"
#include "game/io_error.h"

#include "test_doubles.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::Effect;
using testing_support::MemoryFiles;
using testing_support::RecordingView;
using testing_support::ScriptedRandom;
using testing_support::wordFile;

namespace {

// Plays rounds of GameSession through its button handlers and checks both the state they leave and
// the order of the effects the view recorded. The Session fixture joins the session to files in
// memory, scripted draws and a recording view. Draws must be pushed before the FormCreate or
// Button4Click that uses them, and view.clear() sets where the effects under test begin. Each
// effect carries the screen as last refreshed, which shows what the player saw while a message was
// open. The failure tests build their own objects, because they need other word files.
const std::string kLoss = "helaas, de woorden zijn niet geraden, het woord voor speler 1 was ' appel ' en het woord "
                          "voor speler 2 was ' lepel ' ";

// Player 1 gets "appel" (slot 10), player 2 "lepel" (slot 20).
class Session : public ::testing::Test
{
protected:
    Session()
    {
        // The lines not listed here become "w0", "w1" and so on, so a draw from the wrong slot
        // gives a word that no test expects.
        files.put(kWordFileName, wordFile({{10, "appel"}, {20, "lepel"}, {30, "model"}, {40, "kater"}}));
        // The session takes the view in its constructor, so the view can learn of the session only
        // afterwards. Without this call, refreshes would record empty screens.
        view.attach(session);
    }

    void start()
    {
        // Player 1's word is drawn first. Both values must be waiting before FormCreate, which
        // makes the two draws.
        random.push(10);
        random.push(19); // 19 skips past 10 to slot 20
        session.FormCreate();
    }

    void guess(int player, const std::string &text)
    {
        // Types and clicks as a player would, without looking at whose turn it is, so tests can
        // also send guesses that must be refused.
        session.setInputText(player, text);
        if (player == 1)
            session.Button1Click();
        else
            session.Button2Click();
    }

    static std::string marks(const BoardRow &row)
    {
        // A hidden cell gives '-' whatever its look, so the result shows what a player would see.
        std::string out;
        for (const CellMark &cell : row.cells)
            out += !cell.visible ? '-' : cell == MarkExact ? 'X' : cell == MarkElsewhere ? 'E' : cell == MarkAbsent ? '.' : '?';
        return out;
    }

    MemoryFiles files;
    ScriptedRandom random;
    RecordingView view;
    // Declared last because it is built from the three members above, which must exist before it
    // and outlive it.
    GameSession session{view, random, files};
};

TEST_F(Session, AFreshGame)
{
    start();
    EXPECT_EQ(random.seeds, 1);
    EXPECT_EQ(session.turnState(), TurnState::Player1ToPlay);
    EXPECT_TRUE(session.guessEnabled(1));
    EXPECT_FALSE(session.guessEnabled(2));
    // Each input starts with the first letter of that player's secret word as a hint.
    EXPECT_EQ(session.inputText(1), "a");
    EXPECT_EQ(session.inputText(2), "l");
    EXPECT_EQ(session.secretWord(1), "appel");
    EXPECT_EQ(session.secretWord(2), "lepel");
    EXPECT_EQ(session.board(1), PlayerBoard{});
    EXPECT_EQ(session.board(2), PlayerBoard{});
    EXPECT_EQ(session.scoreText(1), "");
    EXPECT_EQ(session.scoreText(2), "");
    EXPECT_TRUE(view.dialogs().empty());
    // back() on an empty vector is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(view.effects.empty());
    EXPECT_EQ(view.effects.back().kind, Effect::Refresh);
}

TEST_F(Session, Player1WinsOnTheFirstGuess)
{
    start();
    // Drops the effects of the start, so that index 0 is the refresh after the marking and index 1
    // the message.
    view.clear();
    guess(1, "appel");

    ASSERT_EQ(view.messages(), std::vector<std::string>{"Dit is het goede woord"});
    // The marks were on screen while the message was open; the score came after.
    const Effect &message = view.effects[1];
    ASSERT_EQ(message.kind, Effect::Message);
    EXPECT_EQ(marks(message.seen.board1.rows[0]), "XXXXX");
    EXPECT_EQ(message.seen.board1.rows[0].text, "APPEL");
    EXPECT_EQ(message.seen.score1, "");
    // While the message is open the turn has already passed to player 2; the round is over only
    // after it.
    EXPECT_FALSE(message.seen.enabled1);
    EXPECT_TRUE(message.seen.enabled2);

    EXPECT_EQ(session.score(1), 1);
    EXPECT_EQ(session.scoreText(1), "De score speler 1 is 1");
    EXPECT_EQ(session.turnState(), TurnState::RoundOver);
    EXPECT_EQ(view.effects.back().kind, Effect::Refresh);
    EXPECT_EQ(view.effects.back().seen.score1, "De score speler 1 is 1");
    // A guess does not clear the input.
    EXPECT_EQ(session.inputText(1), "appel");
}

TEST_F(Session, Player2WinsOnTheFirstGuessWithALeadingSpaceInTheScore)
{
    start();
    // Player 1 has to use up a turn first, because player 2's button is refused until then.
    guess(1, "model");
    view.clear();
    guess(2, "lepel");
    EXPECT_EQ(view.messages(), std::vector<std::string>{"Dit is het goede woord"});
    EXPECT_EQ(session.scoreText(2), " De score speler 2 is 1");
    EXPECT_EQ(session.scoreText(1), "");
    EXPECT_EQ(session.turnState(), TurnState::RoundOver);
}

TEST_F(Session, GuessesAreRefusedOutOfTurn)
{
    start();
    guess(2, "lepel");
    // A refused guess leaves no trace: no text is shifted in, nothing is marked and no attempt is
    // counted.
    EXPECT_EQ(session.board(2), PlayerBoard{});
    EXPECT_EQ(session.attempts(2), 0);
    guess(1, "appel");
    view.clear();
    guess(1, "appel");
    guess(2, "lepel");
    // Once the round is over both buttons are ignored without even a refresh, and typing into the
    // inputs causes no effect either.
    EXPECT_TRUE(view.effects.empty());
    EXPECT_EQ(session.score(1), 1);
}

TEST_F(Session, TwelveWrongGuesses)
{
    start();
    // Five rounds stay one short of the sixth attempt, at which the counters go back to 0.
    for (int round = 1; round <= 5; ++round) {
        guess(1, "kater");
        guess(2, "kater");
        EXPECT_EQ(session.attempts(1), round);
        EXPECT_EQ(session.attempts(2), round);
    }
    EXPECT_TRUE(view.dialogs().empty());

    view.clear();
    guess(1, "model");
    // Player 1's sixth guess wraps the counter silently.
    EXPECT_TRUE(view.dialogs().empty());
    EXPECT_EQ(session.attempts(1), 0);
    EXPECT_EQ(session.turnState(), TurnState::Player2ToPlay);

    view.clear();
    guess(2, "model");
    ASSERT_EQ(view.messages(), std::vector<std::string>{kLoss});
    // The loss message comes before the sixth guess is marked: row 0 still
    // shows the fifth guess's marks under the new text.
    const Effect &loss = view.effects[1];
    EXPECT_EQ(loss.seen.board2.rows[0].text, "MODEL");
    // The shift has copied row 0's looks to row 1, so equal marks prove that row 0 has not been
    // marked again yet.
    EXPECT_EQ(marks(loss.seen.board2.rows[0]), marks(loss.seen.board2.rows[1]));
    EXPECT_EQ(marks(session.board(2).rows[0]), "...XX"); // model against lepel
    EXPECT_EQ(session.attempts(2), 0);
    EXPECT_EQ(session.turnState(), TurnState::RoundOver);
    EXPECT_EQ(session.score(1) + session.score(2), 0);
    // All six rows are shown.
    for (const BoardRow &row : session.board(2).rows)
        EXPECT_EQ(marks(row).find('-'), std::string::npos);
}

TEST_F(Session, ARightSixthGuessByPlayer2ShowsTheLossThenTheWinThenScores)
{
    start();
    for (int i = 0; i < 5; ++i) {
        guess(1, "kater");
        guess(2, "kater");
    }
    // Player 1's sixth guess is wrong as well, which leaves player 2 with the last guess of the
    // round.
    guess(1, "kater");
    view.clear();
    guess(2, "lepel");
    EXPECT_EQ(view.messages(), (std::vector<std::string>{kLoss, "Dit is het goede woord"}));
    // The effects run refresh, loss, refresh, win, so the win is at index 3. The refresh between
    // the messages is what puts the new marks on screen.
    const Effect &win = view.effects[3];
    ASSERT_EQ(win.kind, Effect::Message);
    EXPECT_EQ(marks(win.seen.board2.rows[0]), "XXXXX");
    EXPECT_EQ(win.seen.score2, "");
    EXPECT_EQ(session.scoreText(2), " De score speler 2 is 1");
    EXPECT_EQ(session.turnState(), TurnState::RoundOver);
}

TEST_F(Session, AnEmptyGuessPassesTheTurnAndKeepsOldMarks)
{
    start();
    guess(1, "kater");
    guess(2, "kater");
    // A copy, because the next guess changes the board itself.
    const BoardRow before = session.board(1).rows[0];
    view.clear();
    guess(1, "");
    EXPECT_EQ(view.messages(), std::vector<std::string>{"Vul letters in"});
    EXPECT_EQ(session.turnState(), TurnState::Player2ToPlay);
    // An empty guess costs an attempt like any other.
    EXPECT_EQ(session.attempts(1), 2);
    const PlayerBoard &board = session.board(1);
    EXPECT_EQ(board.rows[0].text, "");
    // The text was shifted in but no marking followed, so the cells still show the marks for
    // "kater" beside an empty text.
    EXPECT_EQ(board.rows[0].cells, before.cells);
    EXPECT_EQ(board.rows[1].text, "KATER");
    EXPECT_EQ(marks(board.rows[1]), marks(before));
    // The turn had passed before the message was shown.
    EXPECT_TRUE(view.effects[1].seen.enabled2);
}

TEST_F(Session, NewWordsAfterAWin)
{
    start();
    guess(1, "appel");
    guess(1, "x"); // refused: round over
    random.push(30);
    random.push(39); // slot 40
    view.clear();
    // Leaves text in the input that the new hint "k" must replace.
    session.setInputText(2, "zzz");
    session.Button4Click();

    // New words clear the boards and the attempts, but the scores carry over from round to round.
    EXPECT_EQ(session.score(1), 1);
    EXPECT_EQ(session.scoreText(1), "De score speler 1 is 1");
    EXPECT_EQ(session.board(1), PlayerBoard{});
    EXPECT_EQ(session.board(2), PlayerBoard{});
    EXPECT_EQ(session.attempts(1), 0);
    EXPECT_EQ(session.attempts(2), 0);
    EXPECT_EQ(session.turnState(), TurnState::Player1ToPlay);
    EXPECT_EQ(session.secretWord(1), "model");
    EXPECT_EQ(session.secretWord(2), "kater");
    EXPECT_EQ(session.inputText(1), "m");
    EXPECT_EQ(session.inputText(2), "k");
    // The random source is seeded at the start only, not again for each new pair of words.
    EXPECT_EQ(random.seeds, 1);
    EXPECT_TRUE(view.dialogs().empty());
    EXPECT_EQ(view.effects.back().kind, Effect::Refresh);
}

TEST_F(Session, NewWordsMidRoundClearTheCounters)
{
    start();
    guess(1, "kater");
    guess(2, "kater");
    // Now player 1 has two attempts and player 2 has one, with player 2 to move, so the reset has
    // to undo an uneven state.
    guess(1, "kater");
    random.push(10);
    random.push(19);
    session.Button4Click();
    EXPECT_EQ(session.attempts(1), 0);
    EXPECT_EQ(session.attempts(2), 0);
    EXPECT_EQ(session.turnState(), TurnState::Player1ToPlay);
}

struct StopCase
{
    int wins1, wins2;
    const char *message;
};

// Session already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class Stop : public Session, public ::testing::WithParamInterface<StopCase>
{
};

TEST_P(Stop, AnnouncesOneResultThenQuits)
{
    const StopCase &c = GetParam();
    start();
    // Player 1's wins are played first. With 3 and 1, rounds 0 to 2 go to player 1 and round 3 to
    // player 2, who can win only after a wrong guess by player 1.
    for (int round = 0; round < c.wins1 + c.wins2; ++round) {
        if (round < c.wins1) {
            guess(1, "appel");
        } else {
            guess(1, "kater");
            guess(2, "lepel");
        }
        random.push(10);
        random.push(19);
        // Starts the next round with the same two words; without it the guess buttons would stay
        // refused after the win.
        session.Button4Click();
    }
    view.clear();
    session.Button3Click();
    // The whole list is compared, so a second announcement would fail as well.
    EXPECT_EQ(view.messages(), std::vector<std::string>{c.message});
    ASSERT_FALSE(view.effects.empty());
    EXPECT_EQ(view.effects.back().kind, Effect::Quit);
}

INSTANTIATE_TEST_SUITE_P(Cases, Stop,
                         ::testing::Values(StopCase{0, 0, "Gelijkspel"}, StopCase{2, 2, "Gelijkspel"},
                                           StopCase{3, 1, "Speler 1 wint"}, StopCase{1, 3, "Speler 2 wint"}));

TEST_F(Session, InputsKeepFiveCharacters)
{
    start();
    session.setInputText(1, "appelmoes");
    EXPECT_EQ(session.inputText(1), "appel");
    // Players are numbered 1 and 2; another number throws instead of reaching some other player's
    // input.
    EXPECT_THROW(session.setInputText(3, "x"), std::out_of_range);
}

TEST_F(Session, LowerCaseWordsMustBeTypedInLowerCase)
{
    start();
    guess(1, "APPEL");
    EXPECT_TRUE(view.messages().empty());
    // The board shows guesses in capitals, so the row reads APPEL like a right guess, yet no place
    // matches: the marking uses the text as typed.
    EXPECT_EQ(marks(session.board(1).rows[0]), ".....");
    EXPECT_EQ(session.board(1).rows[0].text, "APPEL");
}

TEST(SessionFailures, AFailedLoadIsReportedAndLeavesAnEmptyGame)
{
    MemoryFiles files; // no word file
    ScriptedRandom random;
    RecordingView view;
    GameSession session{view, random, files};
    view.attach(session);
    session.FormCreate();

    EXPECT_EQ(view.dialogs(), std::vector<std::string>{"I/O error 103"});
    // The failure must arrive through reportError, not as an ordinary message; dialogs() alone
    // would not tell them apart.
    EXPECT_EQ(view.effects[1].kind, Effect::Error);
    // No draw took place: no hints, Button1 enabled, board empty.
    EXPECT_TRUE(random.ranges.empty());
    EXPECT_EQ(random.seeds, 1);
    EXPECT_EQ(session.inputText(1), "");
    EXPECT_EQ(session.inputText(2), "");
    EXPECT_TRUE(session.guessEnabled(1));
    EXPECT_FALSE(session.guessEnabled(2));

    // The guess buttons still take turns; nothing can be won.
    view.clear();
    // The input holds no hint, so this click is an empty guess, which still passes the turn to
    // player 2.
    session.Button1Click();
    EXPECT_EQ(view.messages(), std::vector<std::string>{"Vul letters in"});
    session.setInputText(2, "appel");
    session.Button2Click();
    // The secret words are empty after the failed load, so even a real word does not equal them.
    EXPECT_EQ(session.score(2), 0);
    EXPECT_EQ(session.turnState(), TurnState::Player1ToPlay);
}

TEST(SessionFailures, AccessDeniedAndReadErrorsAreReportedWithTheirTexts)
{
    struct Case
    {
        MemoryFiles::File file;
        const char *message;
    };
    MemoryFiles::File denied{"appel\n"};
    denied.openError = kIoAccessDenied;
    MemoryFiles::File unreadable{"appel\n"};
    // The file opens, but the first read fails, as offset 0 has already reached the limit. The
    // error number is the default of File, since none is set here.
    unreadable.failReadAfter = 0;
    for (const Case &c : {Case{denied, "File access denied"}, Case{unreadable, "I/O error 30"}}) {
        MemoryFiles files;
        files.put(kWordFileName, c.file);
        ScriptedRandom random;
        RecordingView view;
        // The view is not attached to this session, so the recorded screens stay empty; only the
        // dialogs matter here.
        GameSession session{view, random, files};
        session.FormCreate();
        EXPECT_EQ(view.dialogs(), std::vector<std::string>{c.message});
        EXPECT_TRUE(random.ranges.empty());
    }
}

TEST(SessionFailures, EmptyDrawnSlotsGiveEmptyHints)
{
    MemoryFiles files;
    files.put(kWordFileName, "appel\n"); // every other slot is empty
    // Slot 500 is empty and goes to player 1. The second value, 0, lies below 500 and needs no
    // skip, so player 2 gets the first line, "appel".
    ScriptedRandom random{500, 0};
    RecordingView view;
    GameSession session{view, random, files};
    session.FormCreate();
    EXPECT_EQ(session.secretWord(1), "");
    EXPECT_EQ(session.inputText(1), "");
    EXPECT_EQ(session.secretWord(2), "appel");
    EXPECT_EQ(session.inputText(2), "a");
    session.setInputText(1, "abcde");
    session.Button1Click();
    // A guess that is not empty never equals an empty secret, so there is no win message and the
    // turn simply passes.
    EXPECT_TRUE(view.messages().empty());
    EXPECT_EQ(session.turnState(), TurnState::Player2ToPlay);
}

TEST(Texts, ExactBytes)
{
    EXPECT_EQ(lossMessage("ab", "cd"),
              "helaas, de woorden zijn niet geraden, het woord voor speler 1 was ' ab ' en het woord voor speler 2 was ' cd ' ");
    EXPECT_EQ(formatScoreText(1, 12), "De score speler 1 is 12");
    EXPECT_EQ(formatScoreText(2, 0), " De score speler 2 is 0");
    EXPECT_STREQ(kMessageRightWord, "Dit is het goede woord");
    EXPECT_STREQ(kMessageEmptyGuess, "Vul letters in");
    EXPECT_STREQ(kMessagePlayer1Wins, "Speler 1 wint");
    EXPECT_STREQ(kMessagePlayer2Wins, "Speler 2 wint");
    EXPECT_STREQ(kMessageDraw, "Gelijkspel");
}

} // namespace
