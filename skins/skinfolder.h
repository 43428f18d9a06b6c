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
// The folder of the skin named skin, with a "/" at the end.
QString folder(const QString &appDir, const QString &skin);
// The skin's settings.cfg.
QString settingsFile(const QString &appDir, const QString &skin);

// The skin folder's files and folders, below it, in a stable order.
QStringList entries(const QString &skinDir, QDir::Filters filters);

} // namespace Skins
