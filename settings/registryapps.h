#pragma once
// The applications the shortcut and button editor offers, read from the registry dump, and
// what choosing one of them stores.

#include <QList>
#include <QString>

#include <optional>

class ZConfig;

namespace RegistryApps {

// A row of the application list.
struct Listed
{
    QString name; // the registry's Name, untranslated
    QString icon; // BigIcon, put under Directory when it is a relative path
};

// The groups that have a Name and a BigIcon and are of type "2" or "4", in file order.
QList<Listed> listed(const ZConfig &dump);

// What a shortcut or button stores for an application.
struct Binding
{
    QString exec; // "{" + group name + "}"
    QString program; // Name, untranslated
    QString icon;
};

// The application whose shown name (through TRANSLATE) is shownName. When several groups
// match, the last one in the file wins, as if each had been stored in turn.
std::optional<Binding> choose(const ZConfig &dump, const QString &shownName);

} // namespace RegistryApps
