#pragma once
// The rows both sides of the editor benchmark build, from plain Qt only: row n is
// "Application n" with the n-th of the demo theme's small icons (cycling), as a shortcut
// names a theme icon.

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

namespace EditorRows {

// The demo phone's theme, under a phone's root.
inline QString themeOf(const QString &phoneRoot)
{
    return phoneRoot + QStringLiteral("/usr/language/theme/Sky");
}

// The small icons' names (without ".png"), sorted.
inline QStringList iconNames(const QString &phoneRoot)
{
    QStringList names = QDir(themeOf(phoneRoot))
                            .entryList({ QStringLiteral("*_small.png") }, QDir::Files, QDir::Name);
    for (QString &name : names)
        name.chop(4);
    return names;
}

// Decodes a picture that is no row's icon, so neither side meets the codec first in its window.
inline void warmPictures(const QString &phoneRoot)
{
    QImage(themeOf(phoneRoot) + QStringLiteral("/alarm_big.png")).isNull();
}

inline QString name(int n)
{
    return QStringLiteral("Application %1").arg(n);
}

} // namespace EditorRows
