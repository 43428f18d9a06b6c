#pragma once
// Where a skin lives: a folder of the program directory's "screen" folder, named after the skin,
// with its settings.cfg and pictures. The desktop, its live reload and "ezxphone skin check" all
// find a skin's files here.

#include <QDir>
#include <QString>
#include <QStringList>

namespace Skins {

inline constexpr char SkinsDir[] = "/screen/"; // under the program directory
inline constexpr char SettingsFile[] = "/settings.cfg"; // under a skin's folder

// appDir + "/screen/".
QString skinsDir(const QString &appDir);

// Whether skin can name a skin: one folder name, so never a way out of the skins folder (not
// empty, no "/", no NUL, not "." or "..").
bool isName(const QString &skin);
// skin when it is a skin name; otherwise "" (a bad name reads as no skin), warned once a name.
QString checkedName(const QString &skin);

// The folder of the skin named skin, with a "/" at the end; "" when skin is not a skin name.
QString folder(const QString &appDir, const QString &skin);
// The skin's settings.cfg; "" when skin is not a skin name or the file leads out of the skin.
QString settingsFile(const QString &appDir, const QString &skin);
// A file of the skin (a path below its folder); "" when skin is not a skin name or name leaves
// the skin's folder.
QString file(const QString &appDir, const QString &skin, const QString &name);

// settingsFile() looks where a skin's settings.cfg leads once, not at every tick; the desktop
// calls this as it lays itself out, and the next call looks again.
void forgetLinks();

// Whether name, a file name a skin's settings.cfg gives, stays inside the skin's folder dir:
// relative, no ".." above the folder, and no link on the way that leads out of it.
bool staysInside(const QString &dir, const QString &name);

// The skin folder's files and folders, below it, in a stable order.
QStringList entries(const QString &skinDir, QDir::Filters filters);

} // namespace Skins
