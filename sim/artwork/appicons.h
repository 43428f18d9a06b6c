#pragma once
// Application icons: a glossy tile with a white pictogram. Each application of the demo
// registries has "<stem>_small" (40 x 40, the shortcut bar and menu row) and "<stem>_big"
// (80 x 80, the menu's large picture) in every theme.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QString>

struct Theme;

namespace AppIcons {

struct Entry
{
    QString stem;
    QPainterPath (*glyph)();
    int hue; // 0-359
    int saturation; // 0-255
};

const QList<Entry> &entries();

QImage tile(const QPainterPath &unitGlyph, const QColor &base, int size);

// The tile colour of an entry in a theme.
QColor tileColour(const Entry &e, const Theme &theme);

void draw(const Theme &theme, const QString &themeDir);

} // namespace AppIcons
