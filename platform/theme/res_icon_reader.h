#pragma once
// Icons of the current phone theme: PNG files named after the icon in the theme directory
// (THEME_GROUP_LOG/CurrentSkin of the phone's ezx_theme.cfg). The theme is read at every call,
// so a theme change is seen by the next icon.

#include <QPixmap>
#include <QString>

class RES_ICON_Reader
{
public:
    RES_ICON_Reader() = default;

    // A null pixmap for an unknown name, a name that is not a plain file name, or no theme.
    // The flag is the platform's and is not used.
    QPixmap getIcon(const char *name, bool flag = false) const;
    QPixmap getIcon(const QString &name, bool flag = false) const;

    // The host path of the icon file, or an empty string when name or theme rule it out.
    static QString iconPath(const QString &name);
};
