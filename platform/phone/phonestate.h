#pragma once
// The simulated phone's state: one settings file of the device root, "/ezxsim/phone.cfg",
// group PHONE. The platform functions read and write it; the simulator sets it.

#include <QString>

namespace Ezx::PhoneState {

inline constexpr char FilePath[] = "/ezxsim/phone.cfg"; // a phone path
inline constexpr char Group[] = "PHONE";

// Keys of group PHONE.
inline constexpr char Slider[] = "Slider"; // 1 closed, 0 open
inline constexpr char InCall[] = "InCall"; // non-zero during a voice call
inline constexpr char KeypadLock[] = "KeypadLock"; // 1 while locked
inline constexpr char Airplane[] = "Airplane"; // 1 on
inline constexpr char AlertStyle[] = "AlertStyle"; // 0-4
inline constexpr char SpeakerVolume[] = "SpeakerVolume";
inline constexpr char Bluetooth[] = "Bluetooth"; // 1 on
inline constexpr char Imei[] = "Imei"; // empty: the query fails
inline constexpr char BpVersion[] = "BpVersion"; // empty: the query fails
inline constexpr char PhonePid[] = "PhonePid"; // the simulated phone application's id
inline constexpr char ClockMode[] = "ClockMode"; // "real", "frozen" or "running"
inline constexpr char ClockBase[] = "ClockBase"; // "yyyy-MM-dd HH:mm:ss", local time
inline constexpr char ClockSetAt[] = "ClockSetAt"; // host ms since the epoch when set
// The application in front, while the window server runs (empty otherwise).
inline constexpr char Front[] = "Front";

QString filePath(); // the host path of the state file

// Keys of a phone at rest (slider closed, volume 4, ...) read as that default when missing;
// def serves the other keys. defaultText() is that default, or an empty string.
QString defaultText(const char *key);

int number(const char *key, int def = 0);
QString text(const char *key, const QString &def = QString());
bool setNumber(const char *key, int value);
bool setText(const char *key, const QString &value);

} // namespace Ezx::PhoneState
