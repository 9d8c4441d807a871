// The game's start written as plainly as Qt allows: the yardstick for the splash and the main window being mapped.
#include "wordduel/main_window_layout.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

using namespace wordduel::main_window_layout;

// Shows a splash picture, waits until the window system exposes it, and only then builds and shows
// a main window with the game's controls. The order matters to the measurement: the splash never
// waits for the controls, and their construction falls between the two windows appearing.
// Positions come from the game's own layout header, but no control is connected to anything.
// Nothing closes the splash, so it is still up when the event loop starts.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    // The picture read by Qt's own reader, shown and painted before anything else is made.
    QLabel splash(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash.setWindowTitle(QStringLiteral("PlainSplash"));
    splash.setFixedSize(786, 564);
    splash.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The margins leave 786 - 8 - 9 = 769 by 564 - 8 - 19 = 537 pixels, exactly the size at which
    // the start picture is drawn.
    splash.setContentsMargins(8, 8, 9, 19);
    splash.setPixmap(QPixmap::fromImage(QImage(QStringLiteral("Startbeeld.bmp"))));
    splash.show();
    splash.repaint();
    const QDeadlineTimer deadline(2000);
    // show() has created the native window, so windowHandle() is not null here. The two-second
    // deadline keeps a window that is never exposed from blocking the start.
    while (!splash.windowHandle()->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // A window of the game's controls at their places: cells, row letters, inputs, texts, buttons.
    QWidget window;
    window.setWindowTitle(QStringLiteral("PlainStart"));
    window.setGeometry(312, 39, 690, 686);
    QFont rowFont;
    rowFont.setPixelSize(kRowLetterHeight);
    rowFont.setBold(true);
    for (int player = 1; player <= kPlayers; ++player) {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                // Players and columns count from 1 but rows from 0, hence the differing
                // subscripts. The window, as parent, deletes the cells.
                auto *cell = new QFrame(&window);
                cell->setGeometry(cellLeft(player, row, column), kRowTops[row],
                                  kColumnWidths[column - 1], kCellHeight);
                // Hidden explicitly, so showing the window later does not show the cells with it.
                cell->hide();
            }
            auto *letters = new QLabel(&window);
            letters->setFont(rowFont);
            letters->setGeometry(kRowLabelLefts[player - 1], kRowTops[row], 250, kRowLabelHeight);
        }
        const int left = kPlayerColumnLefts[player - 1];
        (new QLabel(QStringLiteral("Invoer speler %1").arg(player), &window))->move(left, kInputCaptionTop);
        (new QLabel(QStringLiteral("Speler %1: 0").arg(player), &window))->move(left, kScoreTop);
        const Bounds edit = kEdits[player - 1];
        (new QLineEdit(&window))->setGeometry(edit.left, edit.top, edit.width, edit.height);
        const Bounds guess = kGuessButtons[player - 1];
        (new QPushButton(QStringLiteral("Speler%1: Spel het woord").arg(player), &window))
                ->setGeometry(guess.left, guess.top, guess.width, guess.height);
    }
    for (const auto &[text, bounds] : {std::pair{"Kies nieuwe woorden", kNewWordsButton},
                                       std::pair{"Stop spel", kStopButton}}) {
        (new QPushButton(QString::fromLatin1(text), &window))
                ->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    }
    window.show();
    return application.exec();
}
