/*
 * Turns a skin group's colour and size numbers into a Style and puts a Style on a label. Both
 * read() overloads fetch the numbers and end in decide(), which settles the outline question;
 * apply() then carries the result to the widget. Nothing is kept between calls.
 */
#include "textstyle.h"

#include "skinreader.h"
#include "zlabel.h"

namespace TextStyle {

namespace {
// QColor::fromRgb() ignores the alpha byte, so 0xFF0000 gives opaque red although its top byte is
// 0.
QColor fromRgb(int rgb)
{
    return QColor::fromRgb(QRgb(rgb));
}
} // namespace

Style decide(int color1, int color2, int textSize)
{
    Style style;
    style.pixelSize = textSize;
    style.textColor = fromRgb(color1);
    style.outline = color2 != NoOutline;
    if (style.outline)
        style.outlineColor = fromRgb(color2);
    return style;
}

Style read(
    const SkinCatalogue::Reader &skin, const QString &group, int defaultColor1, int defaultColor2)
{
    return read(skin, group, defaultColor1, defaultColor2, skin.number(group, "TextSize"));
}

Style read(const SkinCatalogue::Reader &skin, const QString &group, int defaultColor1,
    int defaultColor2, int defaultSize)
{
    return decide(skin.number(group, "Color1", defaultColor1),
        skin.number(group, "Color2", defaultColor2), skin.number(group, "TextSize", defaultSize));
}

void apply(ZLabel *label, const Style &style)
{
    if (style.pixelSize > 0) {
        // QFont refuses a size of 0 or less; such a skin value keeps the size the label has.
        QFont font = label->font();
        font.setPixelSize(style.pixelSize);
        label->setFont(font);
    }
    // With the outline off, decide() left style.outlineColor unset, so the label is handed back
    // its own outline colour.
    if (style.outline)
        label->setOutline(true, style.outlineColor, style.textColor);
    else
        label->setOutline(false, label->outlineColor(), style.textColor);
}

std::optional<Qt::Alignment> alignment(const QString &text)
{
    if (text == QLatin1String("Left"))
        return Qt::AlignLeft;
    if (text == QLatin1String("Right"))
        return Qt::AlignRight;
    if (text == QLatin1String("Center"))
        return Qt::AlignCenter;
    return std::nullopt;
}

} // namespace TextStyle
