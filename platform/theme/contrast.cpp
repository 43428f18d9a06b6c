#include "contrast.h"

#include <QtMath>

namespace Ezx {

namespace {

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green())
        + 0.0722 * channel(rgb.blue());
}

QColor mix(const QColor &from, const QColor &to, double t)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto at = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(at(a.red(), b.red()), at(a.green(), b.green()), at(a.blue(), b.blue()));
}

bool readsOnAll(const QColor &text, std::initializer_list<QColor> backgrounds)
{
    for (const QColor &bg : backgrounds) {
        if (contrastRatio(text, bg) < ReadableContrast)
            return false;
    }
    return true;
}

// The least step from text towards `toward` that reads on all (none: nullopt-like invalid).
QColor towards(const QColor &text, const QColor &toward, std::initializer_list<QColor> backgrounds)
{
    constexpr int Steps = 64;
    for (int i = 1; i <= Steps; ++i) {
        const QColor c = mix(text, toward, double(i) / Steps);
        if (readsOnAll(c, backgrounds))
            return c;
    }
    return QColor();
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableText(const QColor &text, std::initializer_list<QColor> backgrounds)
{
    if (readsOnAll(text, backgrounds))
        return text.toRgb();
    const QColor dark = towards(text, Qt::black, backgrounds);
    const QColor light = towards(text, Qt::white, backgrounds);
    if (!dark.isValid() && !light.isValid()) {
        // Backgrounds too far apart for any one colour: the one that reads best on the worst.
        double bestBlack = 21, bestWhite = 21;
        for (const QColor &bg : backgrounds) {
            bestBlack = qMin(bestBlack, contrastRatio(Qt::black, bg));
            bestWhite = qMin(bestWhite, contrastRatio(Qt::white, bg));
        }
        return bestBlack >= bestWhite ? QColor(Qt::black) : QColor(Qt::white);
    }
    if (!light.isValid())
        return dark;
    if (!dark.isValid())
        return light;
    // The smaller change keeps more of the theme's colour.
    const auto distance = [&text](const QColor &c) {
        const QColor t = text.toRgb();
        return qAbs(t.red() - c.red()) + qAbs(t.green() - c.green()) + qAbs(t.blue() - c.blue());
    };
    return distance(dark) <= distance(light) ? dark : light;
}

QColor shadeUnder(const QColor &base, const QColor &toward, const QColor &text)
{
    if (contrastRatio(text, base) < ReadableContrast)
        return base.toRgb(); // no shading: the text has all the contrast there is
    if (contrastRatio(text, toward) >= ReadableContrast)
        return toward.toRgb();
    constexpr int Steps = 32;
    QColor last = base.toRgb();
    for (int i = 1; i <= Steps; ++i) {
        const QColor c = mix(base, toward, double(i) / Steps);
        if (contrastRatio(text, c) < ReadableContrast)
            return last;
        last = c;
    }
    return last;
}

} // namespace Ezx
