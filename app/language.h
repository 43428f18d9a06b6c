#pragma once
// Texts of the language file in use (languageFile), read at each use.

#include <QString>

namespace Language {

QString text(const QString &group, const QString &key, const QString &def = QString());
// A shortcut's or application's display name: its TRANSLATE entry, or the name itself.
QString translate(const QString &name);
// Gives the kit's dialogs their soft-key words from group COMMON of the language file in use.
void useForKitDialogs();

} // namespace Language
