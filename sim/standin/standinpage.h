#pragma once
// What a stand-in program shows: the demo phone has no real programs behind most registry
// entries and actions, so one stand-in shows each of them (its name and icon, and what the
// real program would do).

#include <QString>
#include <QUuid>

namespace Sim::StandIn {

struct Page
{
    QString name; // the title, and the application name the program answers by
    QString icon; // a theme icon name, or a phone path of a picture; empty for none
    QString body; // what the real program would do
};

// The registry entry id (from the registry dump "/tmp/AMmenu"); an unknown one is shown by
// its id, so the launch is still seen.
Page forEntry(const QUuid &id);
// An action the application manager runs ("TakingPhoto", ...).
Page forAction(const QString &action);
// A new message to a number (empty: none yet).
Page forNewMessage(const QString &to);
// The message viewer of the missed-events popup.
Page forMessageViewer();

// A registry entry's icon as the phone finds it: a theme icon name, an absolute phone path,
// or a path inside the entry's folder.
QString entryIcon(const QString &directory, const QString &bigIcon);

} // namespace Sim::StandIn
