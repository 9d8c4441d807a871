// Control texts kept readable on the face their style paints, whatever the palette says.
#include "wordduel/kit/colour_contrast.h"
#include "wordduel/kit/readable_text.h"

#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A themed style as Windows' is: it paints a button's face in a colour of its own, not the
// palette's, as a light theme does under a dark high-contrast scheme.
class ThemedFaceStyle : public QProxyStyle
{
public:
    explicit ThemedFaceStyle(const QColor &face)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
        , m_face(face)
    {
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_PushButtonBevel) {
            painter->fillRect(option->rect.adjusted(1, 1, -1, -1), m_face);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    QColor m_face;
};

struct ButtonCase
{
    const char *what;
    QColor themedFace;    // invalid: the Fusion style, which paints the palette's button colour
    QColor paletteFace;
    QColor buttonText;
    QColor windowText;
    QColor expected;
};

TEST(ReadableText, AButtonsLabelReadsOnTheFaceItsStylePaints)
{
    const QColor black(0, 0, 0), white(255, 255, 255), yellow(255, 255, 0), grey(240, 240, 240);
    const ButtonCase cases[] = {
        {"the classic look: black on light grey, kept", QColor(), grey, black, black, black},
        {"High Contrast Black as the palette has it, kept", QColor(), black, white, white, white},
        {"a light themed face under High Contrast Black: black", white, black, white, white, black},
        {"a light themed face, yellow text: black", white, black, yellow, yellow, black},
        {"a light themed face, white text, black window text: the window text", white, black, white,
         black, black},
        {"a dark themed face, white text, kept", QColor(32, 32, 32), black, white, white, white},
    };
    for (const ButtonCase &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        std::unique_ptr<QStyle> style(c.themedFace.isValid()
                                              ? static_cast<QStyle *>(new ThemedFaceStyle(c.themedFace))
                                              : QStyleFactory::create(QStringLiteral("Fusion")));
        auto *button = new QPushButton(QStringLiteral("Stop spel"), &window);
        button->setStyle(style.get());
        QPalette colours = button->palette();
        colours.setColor(QPalette::Button, c.paletteFace);
        colours.setColor(QPalette::ButtonText, c.buttonText);
        colours.setColor(QPalette::WindowText, c.windowText);
        button->setPalette(colours);
        button->setGeometry(10, 10, 145, 25);

        wordduel::keepTextReadable(*button, QPalette::ButtonText);
        const QColor text = button->palette().color(QPalette::Active, QPalette::ButtonText);
        EXPECT_EQ(text.rgb(), c.expected.rgb());
        EXPECT_EQ(button->palette().color(QPalette::Inactive, QPalette::ButtonText).rgb(), c.expected.rgb());
        EXPECT_GE(wordduel::contrastRatio(text, wordduel::paintedFace(*button)), wordduel::kNormalTextContrast);
        button->setStyle(nullptr);
    }
}

TEST(ReadableText, ThePaintedFaceIsTheStylesNotThePalettes)
{
    QWidget window;
    ThemedFaceStyle style(QColor(12, 34, 56));
    auto *button = new QPushButton(QStringLiteral("Speler1: Spel het woord"), &window);
    button->setStyle(&style);
    QPalette colours = button->palette();
    colours.setColor(QPalette::Button, Qt::white);
    button->setPalette(colours);
    button->setGeometry(0, 0, 200, 60);
    EXPECT_EQ(wordduel::paintedFace(*button).rgb(), qRgb(12, 34, 56));
    button->setStyle(nullptr);
}

// An input whose text is the scheme's white on a white base takes the window text.
TEST(ReadableText, AnInputsTextReadsOnItsBase)
{
    QWidget window;
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    auto *edit = new QLineEdit(QStringLiteral("appel"), &window);
    edit->setStyle(fusion.get());
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::white);
    colours.setColor(QPalette::WindowText, QColor(61, 61, 61));
    edit->setPalette(colours);
    edit->setGeometry(0, 0, 150, 30);
    wordduel::keepTextReadable(*edit, QPalette::Text);
    EXPECT_EQ(edit->palette().color(QPalette::Text).rgb(), qRgb(61, 61, 61));
    edit->setStyle(nullptr);
}

// How many pixels of a whole rendering of the control, text and all, have each colour,
// inside the margin the face is read in, and the first to be the commonest: the control as
// the screen shows it, and its face as every pixel of it would tell.
QHash<QRgb, int> coloursOnScreen(QWidget &control, int *total, QRgb *commonest)
{
    QImage image(control.size(), QImage::Format_RGB32);
    image.fill(control.parentWidget()->palette().color(QPalette::Window));
    control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int marginX = std::min(4, image.width() / 4);
    const int marginY = std::min(4, image.height() / 4);
    QHash<QRgb, int> counts;
    *total = 0;
    int most = 0;
    for (int y = marginY; y < image.height() - marginY; ++y) {
        for (int x = marginX; x < image.width() - marginX; ++x) {
            const int count = ++counts[image.pixel(x, y)];
            ++*total;
            if (count > most) {
                most = count;
                *commonest = image.pixel(x, y);
            }
        }
    }
    return counts;
}

// The face is read from the style's bevel or panel alone and from a few of its pixels: it
// must be the face the whole control shows, under every style Qt has and in light and dark
// schemes, for the game's button and input sizes. A shaded face is one of the shades that
// cover the control most (the text's antialiased edges can tip a whole rendering's count
// from one shade to the next), and every text colour reads on it as on the whole rendering.
TEST(ReadableText, TheFaceReadIsTheFaceTheWholeControlShows)
{
    struct Scheme
    {
        const char *what;
        QColor window, button, base, text;
    };
    const Scheme schemes[] = {
        {"classic", QColor(240, 240, 240), QColor(240, 240, 240), Qt::white, Qt::black},
        {"High Contrast Black", Qt::black, Qt::black, Qt::black, Qt::white},
        {"a mid grey", QColor(128, 128, 128), QColor(100, 120, 140), QColor(200, 200, 180), Qt::black},
    };
    for (const QString &styleName : QStyleFactory::keys()) {
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        for (const Scheme &scheme : schemes) {
            SCOPED_TRACE(testing::Message() << styleName.toStdString() << ", " << scheme.what);
            QWidget window;
            QPalette colours = window.palette();
            colours.setColor(QPalette::Window, scheme.window);
            colours.setColor(QPalette::Button, scheme.button);
            colours.setColor(QPalette::Base, scheme.base);
            colours.setColor(QPalette::ButtonText, scheme.text);
            colours.setColor(QPalette::Text, scheme.text);
            window.setPalette(colours);
            auto *guess = new QPushButton(QStringLiteral("Speler1: Spel het woord"), &window);
            auto *stop = new QPushButton(QStringLiteral("Stop spel"), &window);
            auto *input = new QLineEdit(QStringLiteral("appel"), &window);
            guess->setGeometry(72, 504, 177, 49);
            stop->setGeometry(248, 600, 145, 25);
            input->setGeometry(72, 456, 177, 32);
            for (QWidget *control : {static_cast<QWidget *>(guess), static_cast<QWidget *>(stop),
                                     static_cast<QWidget *>(input)}) {
                control->setStyle(style.get());
                SCOPED_TRACE(testing::Message() << control->metaObject()->className() << " "
                                                << control->width() << "x" << control->height());
                const QColor face = wordduel::paintedFace(*control);
                int total = 0;
                QRgb commonest = 0;
                const QHash<QRgb, int> shown = coloursOnScreen(*control, &total, &commonest);
                // At least half as many pixels as the commonest colour of all.
                EXPECT_GE(2 * shown.value(face.rgb()), shown.value(commonest))
                        << "the face read covers " << shown.value(face.rgb()) << " of " << total;
                const QColor onScreen = QColor::fromRgb(commonest);
                for (const QColor text : {QColor(Qt::black), QColor(Qt::white), QColor(Qt::yellow),
                                          QColor(128, 128, 128), QColor(0, 0, 255)}) {
                    EXPECT_EQ(wordduel::readableTextColour(text, face, wordduel::kNormalTextContrast, scheme.text),
                              wordduel::readableTextColour(text, onScreen, wordduel::kNormalTextContrast, scheme.text))
                            << "text " << text.name().toStdString();
                }
                control->setStyle(nullptr);
            }
        }
    }
}

} // namespace
