/*
 * Reads a skin's values from a ZConfig after looking each key up in the catalogue. The private
 * listed() does the lookup, and the entry it finds supplies the default and the number limits
 * handed to ZConfig. The reader keeps a reference, so the ZConfig must outlive it.
 */
#include "skinreader.h"

#include "skincatalogue.h"
#include "zconfig.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSkin)

namespace SkinCatalogue {

Reader::Reader(const ZConfig &skin)
    : m_skin(skin)
{
}

const Listed *Reader::listed(const QString &group, const QString &name) const
{
    // The qualified name picks the catalogue's function; a plain listed() would call this method
    // again without end.
    const Listed *key = SkinCatalogue::listed(group, name);
    if (!key) {
        qCWarning(lcSkin).noquote()
            << QStringLiteral("%1/%2 is not a skin key the catalogue lists").arg(group, name);
        Q_ASSERT_X(false, "SkinCatalogue::Reader", "a skin key the catalogue does not list");
    }
    return key;
}

QString Reader::text(const QString &group, const QString &name) const
{
    const Listed *key = listed(group, name);
    return key ? m_skin.readEntry(group, name, key->fallback) : QString();
}

QString Reader::text(const QString &group, const QString &name, const QString &fallback) const
{
    return listed(group, name) ? m_skin.readEntry(group, name, fallback) : fallback;
}

bool Reader::yes(const QString &group, const QString &name) const
{
    // The match is exact: "yes" or "YES" counts as no.
    return text(group, name) == QLatin1String("Yes");
}

int Reader::number(const QString &group, const QString &name) const
{
    const Listed *key = listed(group, name);
    // A default that is not a number counts as 0 here, since toInt() gives 0 for it.
    return key ? m_skin.readNumEntry(group, name, key->fallback.toInt(), key->limits) : 0;
}

int Reader::number(const QString &group, const QString &name, int fallback) const
{
    const Listed *key = listed(group, name);
    return key ? m_skin.readNumEntry(group, name, fallback, key->limits) : fallback;
}

QString Reader::stored(const QString &group, const QString &name) const
{
    return listed(group, name) ? m_skin.readEntry(group, name) : QString();
}

QString numbered(const char *pattern, int n)
{
    return QString::fromLatin1(pattern).arg(n);
}

} // namespace SkinCatalogue
