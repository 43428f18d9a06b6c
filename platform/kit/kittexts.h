#pragma once
// The words the kit's own dialogs put on their soft keys. The program gives them from its
// language file through setSource(); a text the source leaves empty, or no source at all, gives
// the English word. retranslate() asks every widget to take its texts again (a language
// switch while a dialog is open).

#include <QString>

#include <functional>

namespace Ezx {

enum class KitText { Select, Cancel, Ok, Yes, No };

namespace KitTexts {

using Source = std::function<QString(KitText)>;

void setSource(Source source);
QString text(KitText id);
void retranslate();

} // namespace KitTexts
} // namespace Ezx
