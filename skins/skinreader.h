#pragma once
// A skin's settings.cfg read through the catalogue, the one reader of skin keys: the key must be
// listed there (scripts/checkskinkeys.sh checks the desktop's reads), a missing key means the
// catalogue's default, and a number keeps to its kind's limits. Keys whose default is a place or
// style of the moment ("the standard place", "the theme's size") take the caller's default.

#include <QString>

class ZConfig;

namespace SkinCatalogue {

struct Listed;

class Reader
{
public:
    explicit Reader(const ZConfig &skin);

    // The value, or the catalogue's default.
    QString text(const QString &group, const QString &name) const;
    QString text(const QString &group, const QString &name, const QString &fallback) const;
    // Whether the value, or the catalogue's default, is "Yes".
    bool yes(const QString &group, const QString &name) const;
    int number(const QString &group, const QString &name) const;
    int number(const QString &group, const QString &name, int fallback) const;
    // What the skin holds, empty when it holds nothing.
    QString stored(const QString &group, const QString &name) const;

    const ZConfig &file() const { return m_skin; }

private:
    // The catalogue's key; an unlisted one warns and reads as missing.
    const Listed *listed(const QString &group, const QString &name) const;

    const ZConfig &m_skin;
};

// A numbered key's name: numbered("Left%1", 3) is "Left3".
QString numbered(const char *pattern, int n);

} // namespace SkinCatalogue
