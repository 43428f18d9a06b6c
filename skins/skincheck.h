#pragma once
// What is wrong with a skin, as its author needs to hear it: lines of settings.cfg that do not
// parse, groups and keys the desktop does not know (with the nearest known one), values of the
// wrong kind or off the screen, and pictures the settings need that are missing or unreadable.
// "ezxphone skin check" prints the findings; the desktop logs them when it loads the skin.

#include <QList>
#include <QString>

namespace SkinCheck {

struct Finding
{
    QString file; // the settings file, or the skin folder itself
    int line = 0; // 0 when the finding is not about one line
    QString group; // "" when not about one group
    QString key; // "" when not about one key
    QString message;

    // "FILE:LINE: [GROUP] KEY: MESSAGE", leaving out what the finding does not have.
    QString text() const;
};

// The findings for a skin folder; none for a good skin.
QList<Finding> check(const QString &skinDir);

// The findings for the skin of that name in a program directory's skin folder
// (skinsDir + name): a name that is no folder there is the one finding.
QList<Finding> checkNamed(const QString &skinsDir, const QString &name);

// Logs the findings for a named skin as warnings of "sorbenix.skin"; the desktop does it each
// time it lays a skin out.
void warnFindings(const QString &skinsDir, const QString &name);

// The nearest of the candidates to a misspelt name (letter case counts least); "" for none.
QString nearest(const QString &name, const QStringList &candidates);

} // namespace SkinCheck
