// Starts the picture pane.
#include "imagepane/form1.h"

#include "desktop/application.h"
#include "desktop/running_mark.h"

#include <QApplication>

// Runs the event loop around a single window kept on the stack and returns the loop's exit code.
int main(int argc, char *argv[])
{
    desktop::markSuiteRunning();
    desktop::prepareApplication({VIJFRAAD_PROGRAM_NAME, VIJFRAAD_DESKTOP_FILE_NAME});
    QApplication app(argc, argv);
    imagepane::TForm1 form;
    imagepane::Form1 = &form;
    form.show();
    desktop::installApplicationIcon();
    const int result = app.exec();
    // The form is destroyed on return, so the global must not keep its address.
    imagepane::Form1 = nullptr;
    return result;
}
