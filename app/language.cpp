#include "language.h"

#include "globals.h"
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

} // namespace Language
