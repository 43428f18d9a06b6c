#pragma once
// How a skin group styles a label: Color1 is the text colour, Color2 the outline colour (-1
// switches the outline off, leaving plain text in Color1), TextSize the font's pixel size.
// Also the skin's alignment words.

#include <QColor>
#include <QString>

#include <optional>

class ZLabel;

namespace SkinCatalogue {
class Reader;
}

namespace TextStyle {

inline constexpr int NoOutline = -1;

struct Style
{
    int pixelSize = 14; // 0 or less keeps the label's current size
    bool outline = true;
    QColor textColor;
    QColor outlineColor; // meaningful only with the outline on
};

// The decision of the rule; colours are 0xRRGGBB.
Style decide(int color1, int color2, int textSize);

// Color1, Color2 and TextSize of a skin group, with the given colours as defaults; the size's
// default is the catalogue's, or the given one.
Style read(
    const SkinCatalogue::Reader &skin, const QString &group, int defaultColor1, int defaultColor2);
Style read(const SkinCatalogue::Reader &skin, const QString &group, int defaultColor1,
    int defaultColor2, int defaultSize);

void apply(ZLabel *label, const Style &style);

// "Left", "Right" and "Center"; any other text gives nothing, so the alignment stays.
std::optional<Qt::Alignment> alignment(const QString &text);

} // namespace TextStyle
