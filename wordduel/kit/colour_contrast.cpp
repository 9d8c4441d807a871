// WCAG 2.x luminance and contrast, and the choices of ground and text colours made with them.
#include "wordduel/kit/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace wordduel {

namespace {

// One 8-bit sRGB channel as linear light.
double linearChannel(int value)
{
    const double c = value / 255.0;
    // Channels up to 10 (10 / 255 = 0.039) take the straight line, those from 11 (0.043) the power
    // curve.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    // Converted once, so that a colour held as HSV is not converted again for each channel; alpha
    // is ignored.
    const QColor rgb = colour.toRgb();
    return 0.2126 * linearChannel(rgb.red()) + 0.7152 * linearChannel(rgb.green())
         + 0.0722 * linearChannel(rgb.blue());
}

double contrastRatio(const QColor &one, const QColor &other)
{
    const double a = relativeLuminance(one);
    const double b = relativeLuminance(other);
    // The lighter colour goes on top, whichever came first; the 0.05 keeps black from dividing by
    // zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableDesktopColour(const QColor &desktop, const QColor &windowText)
{
    return contrastRatio(desktop, windowText) < kLargeTextContrast ? kClassicDesktop : desktop;
}

QColor readableTextColour(const QColor &preferred, const QColor &ground, double minimum,
                          const QColor &windowText)
{
    if (contrastRatio(preferred, ground) >= minimum)
        return preferred;
    if (contrastRatio(windowText, ground) >= minimum)
        return windowText;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // The better of the two reaches at least about 4.58 on any ground, so a minimum of 4.5 is met
    // here, but a higher one may not be.
    return contrastRatio(black, ground) >= contrastRatio(white, ground) ? black : white;
}

} // namespace wordduel
