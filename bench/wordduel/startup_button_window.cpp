// The fair yardstick for a program that shows text: a bare Qt window with one push button, whose caption pays for the font system.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    // Titled and sized like the game's window, so both are found and mapped alike.
    window.setWindowTitle(QStringLiteral("ButtonWindow"));
    window.resize(690, 686);
    auto *button = new QPushButton(QStringLiteral("Kies nieuwe woorden"), &window);
    button->setGeometry(248, 568, 145, 25);
    window.show();
    return application.exec();
}
