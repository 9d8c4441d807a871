// The picture pane's only window.
#ifndef IMAGEPANE_FORM1_H
#define IMAGEPANE_FORM1_H

#include "desktop/form_window.h"

namespace desktop {
class ImageControl;
}

namespace imagepane {

class ImageList;

class TForm1 : public desktop::FormWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    desktop::ImageControl *Image1 = nullptr;
    ImageList *ImageList1 = nullptr;
};

// Points at the window on main's stack while the event loop runs and is null before and after, so
// never delete it.
extern TForm1 *Form1;

} // namespace imagepane

#endif
