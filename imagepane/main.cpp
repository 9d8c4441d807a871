// Starts the picture pane.
#include "form1.h"

#include "desktop/application.h"
#include "desktop/running_mark.h"

#include <QApplication>

// The program's identity is set before QApplication is constructed, and the global form pointer is
// cleared before the form on the stack is destroyed.
int main(int argc, char *argv[])
{
    desktop::markSuiteRunning();
    desktop::prepareApplication(desktop::kImagePane);
    QApplication app(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.show();
    desktop::installApplicationIcon();
    const int result = app.exec();
    Form1 = nullptr;
    return result;
}
