// Reads the face a control's style paints and picks a text colour that reads on it.
#include "wordduel/kit/readable_text.h"

#include "wordduel/kit/colour_contrast.h"

#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>

namespace wordduel {

namespace {

// Which of the face's pixels are read (paintedFace).
constexpr int kRowStep = 1;
constexpr int kColumnStep = 4;

// What the style paints of a push button but its label: its bevel and face, in the
// button's present state. The label's glyphs would cost more to draw than all the rest,
// and cover only pixels the face is not read from; nor is the whole widget rendered.
void paintButtonFace(QPushButton &button, QImage &image)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = QRect(QPoint(), button.size());
    option.features = button.isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    option.state |= button.isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    QPainter painter(&image);
    button.style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, &button);
}

// What the style paints of an input but its text and cursor: its frame and base.
void paintInputFace(QLineEdit &input, QImage &image)
{
    QStyleOptionFrame option;
    option.initFrom(&input);
    option.rect = QRect(QPoint(), input.size());
    option.lineWidth = input.hasFrame() ? input.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &input) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (input.isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    QPainter painter(&image);
    input.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &input);
}

} // namespace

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
    if (auto *button = qobject_cast<QPushButton *>(&control))
        paintButtonFace(*button, image);
    else if (auto *input = qobject_cast<QLineEdit *>(&control))
        paintInputFace(*input, image);
    else
        control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // A border and rounded corners are a few pixels wide; the face fills the rest. A face
    // is flat, or shaded from top to bottom, so every fourth pixel of each row tells its
    // commonest colour as all of them do; rows are not skipped, as a shade may hold one
    // colour over a few of them.
    const int marginX = std::min(4, size.width() / 4);
    const int marginY = std::min(4, size.height() / 4);
    QHash<QRgb, int> counts;
    QRgb commonest = image.pixel(size.width() / 2, size.height() / 2);
    int most = 0;
    for (int y = marginY; y < size.height() - marginY; y += kRowStep) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = marginX; x < size.width() - marginX; x += kColumnStep) {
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

} // namespace wordduel
