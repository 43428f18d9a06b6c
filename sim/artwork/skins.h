#pragma once
// The three shipped skins under data/screen/: "01" a digit clock with calendar, "02" a value
// clock of rings with seconds, "03" an analog face with album art and its own bar base. The
// pictures' sizes and the positions in each skin's settings.cfg belong together.

#include <QString>

namespace Skins {

void draw(const QString &dataDir);

} // namespace Skins
