// What the game window puts on screen in a played position, pixel by pixel where the design is exact.
#include "main_window_support.h"

#include "wordduel/board_cell.h"
#include "wordduel/main_window.h"
#include "wordduel/row_label.h"

#include <QImage>

#include <initializer_list>

namespace wordduel {

namespace {

using testing_support::GameWindowTest;
using testing_support::screenImage;
using testing_support::typeAndGuess;

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kBackground = testing_support::desktopColour();
const QColor kBlack(0, 0, 0);

bool isDark(const QColor &colour)
{
    return colour.red() < 80 && colour.green() < 80 && colour.blue() < 80;
}

// A point of the client area and the colour it must show; what says why, where the
// point alone does not.
struct PixelSample
{
    int x, y;
    QColor colour;
    const char *what = "";
};

class PaintTest : public GameWindowTest
{
protected:
    // The colour on screen at a point of the client area.
    QColor at(const QImage &screen, int x, int y) const
    {
        return screen.pixelColor(window->clientArea()->mapTo(window.get(), QPoint(x, y)));
    }

    void expectColours(const QImage &screen, std::initializer_list<PixelSample> samples) const
    {
        for (const PixelSample &sample : samples) {
            SCOPED_TRACE(testing::Message() << sample.x << "," << sample.y << " " << sample.what);
            EXPECT_EQ(at(screen, sample.x, sample.y), sample.colour);
        }
    }

    // Player 1 guesses "could" against "loved": absent, exact, absent,
    // elsewhere, exact. Player 2 guesses "vowil" against "motel": absent,
    // exact, absent, absent, exact. Twice each, so row 1 shows too.
    void playPosition()
    {
        for (int round = 0; round < 2; ++round) {
            typeAndGuess(*window, 1, QStringLiteral("could"));
            typeAndGuess(*window, 2, QStringLiteral("vowil"));
        }
        ASSERT_TRUE(dialogs->seen.empty());
    }
};

TEST_F(PaintTest, EachCellOfTheGuessShowsItsMarkAtItsCentre)
{
    playPosition();
    const QImage screen = screenImage(*window);
    // Player 1's letters C, O, U, L, D are hollow in the middle, so the
    // centres of Shape1..Shape5 show the marks; player 2's V, O, W, I, L are
    // not, so Shape6..Shape10 are read just inside their lower right corners.
    expectColours(screen, {
        {65, 377, kBackground},  {115, 377, kRed}, {163, 377, kBackground}, {213, 377, kYellow},
        {267, 377, kRed},        {424, 398, kBackground}, {474, 398, kRed},  {522, 398, kBackground},
        {574, 398, kBackground}, {619, 398, kRed},
    });
}

TEST_F(PaintTest, AnAbsentMarkShowsOnlyItsOutlineOnTheWindowColour)
{
    playPosition();
    const QImage screen = screenImage(*window);
    // Shape1, 40..89 × 352..401, lies on top of its right neighbour.
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(at(screen, 40 + i, 352), kBlack);
        EXPECT_EQ(at(screen, 40 + i, 401), kBlack);
        EXPECT_EQ(at(screen, 40, 352 + i), kBlack);
        EXPECT_EQ(at(screen, 89, 352 + i), kBlack);
    }
    for (const QPoint inside : {QPoint(41, 353), QPoint(88, 353), QPoint(41, 400), QPoint(88, 400),
                                QPoint(65, 377)}) {
        EXPECT_EQ(at(screen, inside.x(), inside.y()), kBackground);
    }
    // Just outside the outline, where no cell lies, the window shows.
    EXPECT_EQ(at(screen, 39, 377), kBackground);
    EXPECT_EQ(at(screen, 65, 402), kBackground);
}

TEST_F(PaintTest, AYellowCircleInTheWidestColumnSitsFourPixelsIn)
{
    playPosition();
    BoardCell *circle = window->cell(4);
    ASSERT_EQ(circle->shape(), BoardCell::Shape::Circle);
    ASSERT_EQ(circle->width(), 58);
    // On its own: corners unpainted, outline from x = 4 to x = 53, yellow inside.
    const QImage alone = circle->grab().toImage();
    EXPECT_EQ(alone.pixelColor(3, 25), kBackground);
    EXPECT_TRUE(isDark(alone.pixelColor(4, 25)));
    EXPECT_TRUE(isDark(alone.pixelColor(53, 25)));
    EXPECT_EQ(alone.pixelColor(54, 25), kBackground);
    EXPECT_EQ(alone.pixelColor(29, 25), kYellow);
    EXPECT_EQ(alone.pixelColor(0, 0), kBackground);

    // In a 55-pixel column the odd leftover pixel goes to the right.
    BoardCell narrow;
    narrow.resize(55, 50);
    narrow.setShape(BoardCell::Shape::Circle);
    EXPECT_EQ(narrow.circleBounds(), QRect(2, 0, 50, 50));
    EXPECT_EQ(circle->circleBounds(), QRect(4, 0, 50, 50));
}

TEST_F(PaintTest, ACirclesUnpaintedCornersShowWhatLiesBehindThem)
{
    playPosition();
    const QImage screen = screenImage(*window);
    // Shape4 (184..241) is a circle ending at x = 237 and lies over Shape5 (240..294).
    EXPECT_TRUE(isDark(at(screen, 237, 377)));
    EXPECT_EQ(at(screen, 239, 377), kBackground); // the window
    EXPECT_EQ(at(screen, 240, 354), kBlack);      // Shape5's outline
    EXPECT_EQ(at(screen, 241, 354), kRed);        // Shape5's red
}

TEST_F(PaintTest, WhereCellsOverlapTheCellOnTopIsSeen)
{
    playPosition();
    const QImage screen = screenImage(*window);
    expectColours(screen, {
        // Player 1, row 0: red Shape2 (88..141) over absent Shape3 (136..189).
        {139, 354, kRed, "row 0, left on top"},
        // Player 1, row 1: red Shape12 (88..141) over absent Shape13 (138..191).
        {139, 250, kRed, "row 1, left on top"},
        // Player 2, row 0: absent Shape9 (520..577) over red Shape10 (568..622).
        {572, 360, kBackground, "player 2 row 0, left on top"},
        // Player 2, row 1: red Shape20 (568..622) over absent Shape19 (520..577).
        {572, 256, kRed, "player 2 row 1, right on top"},
    });
}

TEST_F(PaintTest, RowTextsAreDrawnOverTheirCells)
{
    playPosition();
    EXPECT_EQ(window->rowLabel(1)->text(), "COULD");
    EXPECT_EQ(window->rowLabel(2)->text(), "VOWIL");
    const QImage screen = screenImage(*window);
    // The "O" over red Shape2: black letter pixels inside the red cell.
    const QRect inside(window->clientArea()->mapTo(window.get(), QPoint(89, 353)), QSize(52, 48));
    EXPECT_GT(testing_support::countPixels(screen, inside, kBlack), 100);
    EXPECT_GT(testing_support::countPixels(screen, inside, kRed), 1000);
}

TEST_F(PaintTest, AHistoryRowStaysHiddenUntilItsTurnComes)
{
    typeAndGuess(*window, 1, QStringLiteral("could"));
    for (int n = 11; n <= 15; ++n)
        EXPECT_TRUE(window->cell(n)->isHidden()) << n;
    const QImage screen = screenImage(*window);
    for (const int x : {65, 115, 165, 213, 267})
        EXPECT_EQ(at(screen, x, 273), kBackground) << x;

    typeAndGuess(*window, 2, QStringLiteral("vowil"));
    typeAndGuess(*window, 1, QStringLiteral("could"));
    for (int n = 11; n <= 15; ++n)
        EXPECT_TRUE(window->cell(n)->isVisible()) << n;
    for (int n = 21; n <= 55; ++n) {
        if ((n - 1) % 10 < 5) { // player 1's cells of rows 2 to 5
            EXPECT_TRUE(window->cell(n)->isHidden()) << n;
        }
    }
    EXPECT_EQ(at(screenImage(*window), 65, 217), kBackground);
}

} // namespace

namespace {

// One row holds cells of three colours, so each letter has a colour of its own.
TEST(RowLabelPaint, DrawsEachLetterInItsOwnColourOverItsOwnCell)
{
    RowLabel label;
    label.setFont(QFont(QStringLiteral("DejaVu Sans"), 40, QFont::Bold));
    label.resize(300, 60);
    label.setCells({30, 90, 150, 210, 270}, 50);
    const QList<QColor> colours{QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 220), QColor(200, 0, 200),
                                QColor(0, 150, 150)};
    label.setLetterColours(colours);
    label.setText(QStringLiteral("MEMEM"));
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image);
    for (int i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect cell(i * 60, 0, 60, 60);
        EXPECT_GT(testing_support::countPixels(image, cell, colours[i]), 50);
        for (int j = 0; j < colours.size(); ++j) {
            if (j != i)
                EXPECT_EQ(testing_support::countPixels(image, cell, colours[j]), 0) << "letter " << j;
        }
    }
}

} // namespace

} // namespace wordduel
