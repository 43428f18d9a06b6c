/*
 * Looks up display texts in the language file that languageFile names at the moment of the call.
 * Both translate() and the source given to the kit's dialogs go through text(), so a new
 * languageFile takes effect at the next lookup.
 */
#include "language.h"

#include "globals.h"
#include "kittexts.h"
#include "zconfig.h"

namespace Language {

QString text(const QString &group, const QString &key, const QString &def)
{
    const ZConfig file(languageFile, false);
    return file.readEntry(group, key, def);
}

QString translate(const QString &name)
{
    return text(QStringLiteral("TRANSLATE"), name, name);
}

void useForKitDialogs()
{
    Ezx::KitTexts::setSource([](Ezx::KitText id) {
        // Stays empty for an id the switch does not list.
        const char *key = "";
        switch (id) {
        case Ezx::KitText::Select:
            key = "MENU_SELECT";
            break;
        case Ezx::KitText::Cancel:
            key = "MENU_CANCEL";
            break;
        case Ezx::KitText::Ok:
            key = "MENU_OK";
            break;
        case Ezx::KitText::Yes:
            key = "MENU_YES";
            break;
        case Ezx::KitText::No:
            key = "MENU_NO";
            break;
        }
        // No default is passed, so a missing entry gives the dialog an empty word.
        return text(QStringLiteral("COMMON"), QLatin1String(key));
    });
}

} // namespace Language
