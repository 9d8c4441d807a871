// The picture viewer's only window.
#ifndef IMAGEVIEW_FORM2_H
#define IMAGEVIEW_FORM2_H

#include "desktop/form_window.h"

namespace desktop {
class ImageControl;
}

namespace imageview {

class TForm2 : public desktop::FormWindow
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    desktop::ImageControl *Image1 = nullptr;

    // Needs Image1, so the constructor calls it last; it catches PictureError itself, so an
    // unreadable picture does not stop construction.
    void FormCreate();
};

extern TForm2 *Form2;

} // namespace imageview

#endif
