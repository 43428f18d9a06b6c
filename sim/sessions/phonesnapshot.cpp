/*
 * Turns the files of the device root into a list of SessionLine settings and writes single
 * settings back. read() collects the list; changesSince() and differencesFrom() index one list by
 * slot and look the other list's lines up in it. applySetting() hands a line to the writer for its
 * kind, and each writer opens its own file. The clock is compared apart from the rest, because the
 * time it shows moves while its setting stays the same.
 */
#include "phonesnapshot.h"

#include "configfiles.h"
#include "settingkeys.h"

#include "currenttheme.h"
#include "devicefile.h"
#include "devicepath.h"
#include "phoneclock.h"
#include "phonestate.h"
#include "zconfig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace Sim {

namespace {

using Kind = SessionLine::Kind;

constexpr char ClockFormat[] = "yyyy-MM-dd HH:mm:ss";
constexpr const char *SystemGroup = Settings::Language.group;
constexpr const char *LanguageKey = Settings::Language.name;
constexpr qint64 MaxFileBytes = 1024 * 1024;

// The keys that make up the clock's setting. read() gathers them in m_clockSetting and gives the
// clock one line of its own instead of a state line for each.
bool isClockKey(const QString &key)
{
    return key == QLatin1String(Ezx::PhoneState::ClockMode)
        || key == QLatin1String(Ezx::PhoneState::ClockBase)
        || key == QLatin1String(Ezx::PhoneState::ClockSetAt);
}

QString entry(const char *phonePath, const char *group, const char *key)
{
    const ZConfig file(Ezx::devicePath(QLatin1String(phonePath)), false);
    return file.readEntry(QLatin1String(group), QLatin1String(key));
}

SessionLine setting(Kind kind, const QString &key, const QString &value)
{
    SessionLine line;
    line.kind = kind;
    line.key = key;
    line.value = value;
    return line;
}

// These words are the ones the session parser accepts on a clock line; the two have to stay in
// step.
QString modeName(Ezx::PhoneClock::Mode mode)
{
    switch (mode) {
    case Ezx::PhoneClock::Mode::Frozen:
        return QStringLiteral("frozen");
    case Ezx::PhoneClock::Mode::Running:
        return QStringLiteral("running");
    case Ezx::PhoneClock::Mode::Real:
        break;
    }
    return QStringLiteral("real");
}

// The slot a line fills in a snapshot: lines of the same slot are one setting.
QString slotOf(const SessionLine &line)
{
    // The kind's number keeps a state key and a file path apart even if they were spelled alike.
    // Theme, language and skin lines have an empty key, so each of those kinds has a single slot.
    return QString::number(int(line.kind)) + QLatin1Char(' ') + line.key;
}

bool writeEntry(const char *phonePath, const char *group, const QString &key, const QString &value,
    QString *error)
{
    ZConfig file(Ezx::devicePath(QLatin1String(phonePath)));
    if (file.writeEntry(QLatin1String(group), key, value))
        return true;
    *error = QStringLiteral("cannot write %1").arg(file.path());
    return false;
}

// The skin lives in the idle screen's settings; where they are missing the idle screen would
// restore them from its backup first, so the skin goes into a copy of that backup.
bool writeSkin(const QString &skin, QString *error)
{
    const QString config = Settings::configPath();
    if (!QFileInfo::exists(config)) {
        const QString backup
            = QCoreApplication::applicationDirPath() + QLatin1String(Files::Backup);
        QByteArray bytes;
        // The backup is read whole before the settings file is touched, so a failure here leaves
        // the phone as it was.
        if (Ezx::DeviceFile::read(backup, bytes, MaxFileBytes) != Ezx::DeviceFile::Status::Ok) {
            *error = QStringLiteral("cannot read the idle screen's backup settings %1").arg(backup);
            return false;
        }
        if (Ezx::DeviceFile::writeTarget(config, Ezx::DeviceFile::Folders::Create).isEmpty()
            || !Ezx::DeviceFile::replace(config, bytes, false, error))
            return false;
    }
    // Only this one entry changes; after a restore the others keep the backup's values.
    if (Settings::write(Settings::SelectedSkin, skin))
        return true;
    *error = QStringLiteral("cannot write %1").arg(config);
    return false;
}

bool writeFile(const SessionLine &line, QString *error)
{
    const QString path = Ezx::devicePath(line.key);
    // A file recorded as absent is restored by removing it. When there is no such file the state
    // is already right, which counts as success.
    if (!line.present) {
        if (QFileInfo(path).isFile() && !QFile::remove(path)) {
            *error = QStringLiteral("cannot remove %1").arg(path);
            return false;
        }
        return true;
    }
    // The folder may not exist yet in a fresh device root, so the target is prepared before the
    // content is put in place.
    if (Ezx::DeviceFile::writeTarget(path, Ezx::DeviceFile::Folders::Create).isEmpty()) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return Ezx::DeviceFile::replace(path, line.data, false, error);
}

} // namespace

PhoneSnapshot PhoneSnapshot::read()
{
    PhoneSnapshot snapshot;
    QList<SessionLine> &lines = snapshot.m_lines;

    // The line carries the time shown at this moment, so two snapshots of a running clock differ
    // in it though nobody set the clock.
    const QDateTime now = Ezx::PhoneClock::now();
    lines << setting(
        Kind::Clock, modeName(Ezx::PhoneClock::mode()), now.toString(QLatin1String(ClockFormat)));
    const QString theme = entry(Ezx::Theme::SettingsFile, Ezx::Theme::Group, Ezx::Theme::Key);
    // Without an entry there is no line: the parser takes a theme only if it starts with a slash,
    // and would refuse an empty one. An empty language code is refused too.
    if (!theme.isEmpty())
        lines << setting(Kind::Theme, QString(), theme);
    const QString language = entry(Files::System, SystemGroup, LanguageKey);
    if (!language.isEmpty())
        lines << setting(Kind::Language, QString(), language);
    lines << setting(Kind::Skin, QString(), Settings::read(Settings::SelectedSkin));

    const ZConfig state(Ezx::PhoneState::filePath(), false);
    const QString group = QLatin1String(Ezx::PhoneState::Group);
    for (const QString &key : state.keys(group)) {
        if (isClockKey(key)) {
            // Joined as "key=value " pairs. The text is only compared with that of another
            // snapshot, never taken apart again.
            snapshot.m_clockSetting
                += key + QLatin1Char('=') + state.readEntry(group, key) + QLatin1Char(' ');
        } else if (key != QLatin1String(Ezx::PhoneState::PhonePid)) {
            // PhonePid gets no line: the session parser refuses it as a state key.
            lines << setting(Kind::State, key, state.readEntry(group, key));
        }
    }

    for (const QString &phonePath : sessionFiles()) {
        SessionLine file = setting(Kind::File, phonePath, QString());
        file.present = Ezx::DeviceFile::read(Ezx::devicePath(phonePath), file.data, MaxFileBytes)
            == Ezx::DeviceFile::Status::Ok;
        // Bytes left by a failed read would make two absent files compare as different.
        if (!file.present)
            file.data.clear();
        lines << file;
    }
    return snapshot;
}

QList<SessionLine> PhoneSnapshot::changesSince(const PhoneSnapshot &before) const
{
    QHash<QString, SessionLine> earlier;
    for (const SessionLine &line : before.m_lines)
        earlier.insert(slotOf(line), line);
    QList<SessionLine> changes;
    for (const SessionLine &line : m_lines) {
        if (line.kind == Kind::Clock) {
            // If a running clock showed 10:00:00 before and shows 10:00:05 now, the lines differ
            // but m_clockSetting does not, and no change is reported. When the setting did change,
            // the line gives the time shown now.
            if (m_clockSetting != before.m_clockSetting)
                changes << line;
            continue;
        }
        const auto was = earlier.constFind(slotOf(line));
        // A slot the earlier snapshot lacks counts as changed. Snapshot lines leave ms and side at
        // their defaults, so the comparison comes down to the content.
        if (was == earlier.cend() || !(*was == line))
            changes << line;
    }
    return changes;
}

// Meant for header lines: like the snapshot's own they have the default ms and side, which
// operator== also compares. A timed line from a body would differ by its ms alone.
QStringList PhoneSnapshot::differencesFrom(const QList<SessionLine> &lines) const
{
    QHash<QString, SessionLine> mine;
    for (const SessionLine &line : m_lines)
        mine.insert(slotOf(line), line);
    QStringList names;
    for (const SessionLine &line : lines) {
        // A snapshot holds no lines of these kinds, so each would be named as a difference.
        if (line.kind == Kind::Listen || line.kind == Kind::Unlisten || line.kind == Kind::Message)
            continue;
        const auto now = mine.constFind(slotOf(line));
        if (now != mine.cend() && *now == line)
            continue;
        names << settingName(line);
    }
    return names;
}

bool applySetting(const SessionLine &line, QString *error)
{
    switch (line.kind) {
    case Kind::State:
        // The temporary UTF-8 copy of the key lives until the call has returned, so the pointer is
        // valid for its whole length.
        if (Ezx::PhoneState::setText(line.key.toUtf8().constData(), line.value))
            return true;
        *error = QStringLiteral("cannot write the phone state %1").arg(Ezx::PhoneState::filePath());
        return false;
    case Kind::Clock:
        if (Ezx::PhoneClock::set(QDateTime::fromString(line.value, QLatin1String(ClockFormat)),
                Ezx::PhoneClock::Mode::Frozen))
            return true;
        *error = QStringLiteral("cannot set the clock in %1").arg(Ezx::PhoneState::filePath());
        return false;
    case Kind::Theme:
        return writeEntry(Ezx::Theme::SettingsFile, Ezx::Theme::Group,
            QLatin1String(Ezx::Theme::Key), line.value, error);
    case Kind::Language:
        return writeEntry(
            Files::System, SystemGroup, QLatin1String(LanguageKey), line.value, error);
    case Kind::Skin:
        return writeSkin(line.value, error);
    case Kind::File:
        return writeFile(line, error);
    case Kind::Message:
    case Kind::Listen:
    case Kind::Unlisten:
        break;
    }
    return true;
}

} // namespace Sim
