// Control texts kept readable on the face their style paints, whatever the palette says.
#include "desktop/colour_contrast.h"
#include "desktop/readable_text.h"

#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <gtest/gtest.h>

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

        desktop::keepTextReadable(*button, QPalette::ButtonText);
        const QColor text = button->palette().color(QPalette::Active, QPalette::ButtonText);
        EXPECT_EQ(text.rgb(), c.expected.rgb());
        EXPECT_EQ(button->palette().color(QPalette::Inactive, QPalette::ButtonText).rgb(), c.expected.rgb());
        EXPECT_GE(desktop::contrastRatio(text, desktop::paintedFace(*button)), desktop::kNormalTextContrast);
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
    EXPECT_EQ(desktop::paintedFace(*button).rgb(), qRgb(12, 34, 56));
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
    desktop::keepTextReadable(*edit, QPalette::Text);
    EXPECT_EQ(edit->palette().color(QPalette::Text).rgb(), qRgb(61, 61, 61));
    edit->setStyle(nullptr);
}

} // namespace
