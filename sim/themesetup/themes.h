#pragma once
// The phone's themes as the simulator changes them: the theme folders beside the current one
// (THEME_GROUP_LOG/CurrentSkin), and making one of them current, after which every
// application is told with signalThemeChange(). "ezxphone theme" and the theme setup program
// share it.

#include <QString>
#include <QStringList>

namespace Sim::Themes {

struct Listing
{
    QString parent; // the phone folder that holds the themes, ending in "/"
    QString current; // the current theme's folder name
    QStringList names; // every theme folder there, sorted by name ignoring case
    QString error; // why there is no listing (then the rest is empty)
};

Listing list();

// A folder name (no path, no "..", no control characters).
bool isThemeName(const QString &name);

enum class Outcome { Applied, BadName, NoSuchTheme, Failed };
struct Result
{
    Outcome outcome;
    QString message; // what went wrong
};

// Makes the theme folder `name` current and tells every application.
Result apply(const QString &name);

// signalThemeChange() or another message to every application on its "EZX/Platform/" channel,
// delivered to the bus before this returns.
void tellEveryApplication(const QByteArray &message);

} // namespace Sim::Themes
