#pragma once
// How well text reads on its background, as the web's accessibility rules measure it, and the
// one correction the kit makes to a theme whose text colour would not read: a theme file is
// outside input, and a dialog nobody can read is worse than a shade the theme did not ask for.

#include <QColor>

#include <initializer_list>

namespace Ezx {

// The ratio of the lighter colour's relative luminance to the darker's, both plus 0.05:
// 1 for equal colours, 21 for black on white. Alpha is ignored.
double contrastRatio(const QColor &a, const QColor &b);

// What normal text needs against its background (the AA level).
inline constexpr double ReadableContrast = 4.5;

// The text colour when it reads on every one of the backgrounds; otherwise the same colour
// moved towards black or white, whichever gets there, just far enough that it reads on all.
QColor readableText(const QColor &text, std::initializer_list<QColor> backgrounds);

// A shade between base and toward (0: base, 1: toward) on which text still reads, as far
// towards `toward` as allowed: the light and dark ends of a glossy bar under text.
QColor shadeUnder(const QColor &base, const QColor &toward, const QColor &text);

} // namespace Ezx
