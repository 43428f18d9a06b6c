#pragma once
// The three ways the desktop starts something: an application by its identifier ("launchApp" to
// the application manager on "/AM/Launcher"), a shortcut (an action entry of the registry dump
// runs its action, anything else is launched by identifier), and one of the program's own shell
// command lines. None of them reports a failure: a value that names nothing launches nothing.

#include <QString>
#include <QUuid>

namespace Launch {

// Identifiers the desktop starts on its own.
inline constexpr char AlarmId[] = "{6aff7618-c940-48d9-ad3b-3106d9a884c2}";
inline constexpr char PhoneId[] = "{ce59717d-fb23-4b7c-8800-25ce613f4042}";
inline constexpr char MediaPlayerId[] = "{ba63e2ca-089c-4a95-8e13-81522eed47a0}";

// A configured value names an application when it is not empty and holds a "}".
bool isApplicationId(const QString &value);
// The UUID of a braced identifier; text that does not parse gives the nil UUID.
QUuid applicationUuid(const QString &value);
// The registry dump's group of a shortcut value: the value without its first character and
// without the last "}" of what remains ("{6aff...}" gives "6aff...").
QString registryGroup(const QString &value);

} // namespace Launch

// Sends "launchApp" with the value's UUID when the value is an identifier; otherwise nothing.
void LaunchApplication(const QString &value);

// Starts one shortcut value: an entry of Type 4 in the registry dump runs its Action through the
// application manager, any other value goes to LaunchApplication unchanged.
void LaunchShortcut(const QString &value);

// Carries out one of the program's fixed command lines in the platform's shell and waits for it
// ("&" at the end returns at once). The status is not looked at.
void RunShellCommand(const QString &line);
