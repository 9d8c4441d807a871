// The least a Qt Widgets program does to put a window on the screen: the yardstick for the game's start.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    // Titled and sized like the game's window, so both are found and mapped alike.
    window.setWindowTitle(QStringLiteral("BareWindow"));
    window.resize(690, 686);
    window.show();
    return application.exec();
}
