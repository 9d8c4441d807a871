// Starts the picture viewer.
#include "imageview/form2.h"

#include "desktop/application.h"
#include "desktop/running_mark.h"

#include <QApplication>

// Keeps the viewer's window on the stack throughout the event loop and passes on the loop's exit
// code.
int main(int argc, char *argv[])
{
    desktop::markSuiteRunning();
    desktop::prepareApplication({VIJFRAAD_PROGRAM_NAME, VIJFRAAD_DESKTOP_FILE_NAME});
    QApplication app(argc, argv);
    // Construction may already open an error box, so app must exist first.
    imageview::TForm2 form;
    imageview::Form2 = &form;
    form.show();
    desktop::installApplicationIcon();
    const int result = app.exec();
    imageview::Form2 = nullptr;
    return result;
}
