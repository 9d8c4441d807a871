// Reads the face a control's style paints and picks a text colour that reads on it.
#include "desktop/readable_text.h"

#include "desktop/colour_contrast.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <algorithm>

namespace desktop {

QColor paintedFace(QWidget &control)
{
    control.ensurePolished();
    const QSize size = control.size();
    if (size.isEmpty())
        return control.palette().color(control.backgroundRole());
    QImage image(size, QImage::Format_RGB32);
    // What the style leaves unpainted shows the parent's ground, as on the screen.
    image.fill(control.parentWidget() ? control.parentWidget()->palette().color(QPalette::Window)
                                      : control.palette().color(QPalette::Window));
    control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // A border and rounded corners are a few pixels wide; the face fills the rest.
    const int marginX = std::min(4, size.width() / 4);
    const int marginY = std::min(4, size.height() / 4);
    QHash<QRgb, int> counts;
    QRgb commonest = image.pixel(size.width() / 2, size.height() / 2);
    int most = 0;
    for (int y = marginY; y < size.height() - marginY; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = marginX; x < size.width() - marginX; ++x) {
            const int count = ++counts[line[x]];
            if (count > most) {
                most = count;
                commonest = line[x];
            }
        }
    }
    return QColor::fromRgb(commonest);
}

void keepTextReadable(QWidget &control, QPalette::ColorRole textRole)
{
    QPalette colours = control.palette();
    const QColor text = colours.color(QPalette::Active, textRole);
    const QColor readable = readableTextColour(text, paintedFace(control), kNormalTextContrast,
                                               colours.color(QPalette::Active, QPalette::WindowText));
    if (readable == text)
        return;
    // A disabled control's text is meant to stand back, and is left to the scheme.
    colours.setColor(QPalette::Active, textRole, readable);
    colours.setColor(QPalette::Inactive, textRole, readable);
    control.setPalette(colours);
}

} // namespace desktop
