// Starts the picture viewer.
#include "form2.h"

#include "desktop/application.h"
#include "desktop/running_mark.h"

#include <QApplication>

// The form is built after QApplication because its constructor loads the picture and may open a
// message box before show() and exec().
int main(int argc, char *argv[])
{
    desktop::markSuiteRunning();
    desktop::prepareApplication(desktop::kImageView);
    QApplication app(argc, argv);
    TForm2 form;
    Form2 = &form;
    form.show();
    desktop::installApplicationIcon();
    const int result = app.exec();
    Form2 = nullptr;
    return result;
}
