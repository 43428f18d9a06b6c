/*
 * Copies a phone's settings into a Profile and back again, and carries the files of a skin along
 * when asked. Both directions walk profileSections() and find each settings file through the
 * hostPathOf function they are given, so one code path serves this process's phone and a copy
 * elsewhere. Reading keeps only entries that profileEntryProblem accepts. Restoring first compares
 * the skin and plans one batch per settings file, and only then writes: the skin files, then the
 * batches.
 */
#include "phoneprofile.h"

#include "configfiles.h"
#include "settingkeys.h"
#include "skinfolder.h"

#include "currenttheme.h"
#include "devicefile.h"
#include "devicepath.h"
#include "settingsfile.h"
#include "zconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Sim {

namespace {

constexpr qint64 MaxSettingsBytes = 1024 * 1024;
constexpr qint64 MaxSkinFileBytes = 16 * 1024 * 1024;

QString programDir()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

// cleanPath drops a trailing slash, which lets restoreProfile append '/' and an entry's key. Both
// callers pass dir with its slash at the end.
QString skinFolder(const QString &name, const QString &dir = programDir())
{
    return QDir::cleanPath(Skins::folder(dir, name));
}

// The keys a section may hold that the phone's group holds now: all of them go when the
// profile has none of a key.
QStringList heldKeys(const Ezx::SettingsFile &file, const ProfileSection &section)
{
    QStringList held;
    for (const QString &key : file.keys(section.group)) {
        // Two values are tried because the check also judges values. A TimeFormat of "abc" fails
        // as it stands but passes as "0", so the broken entry still counts as held. A theme path
        // fails as "0" and passes with its own value.
        const std::optional<QString> value = file.value(section.group, key);
        // Whether the key belongs to the profile is a matter of its name alone.
        if (profileEntryProblem(section.name, key, QStringLiteral("0")).isEmpty()
            || profileEntryProblem(section.name, key, value.value_or(QString())).isEmpty())
            held << key;
    }
    return held;
}

// Only a failed read returns false, and *missing is then left unset. A missing file is a success
// with *missing true, so callers decide what its absence means.
bool readSettings(const QString &hostPath, Ezx::SettingsFile *file, bool *missing, QString *error)
{
    QByteArray bytes;
    const Ezx::DeviceFile::Status status = Ezx::DeviceFile::read(hostPath, bytes, MaxSettingsBytes);
    if (status == Ezx::DeviceFile::Status::Failed) {
        *error = QStringLiteral("cannot read %1").arg(hostPath);
        return false;
    }
    *missing = status == Ezx::DeviceFile::Status::Missing;
    *file = Ezx::SettingsFile::parse(bytes);
    return true;
}

// Opens the file anew on each call: restoreProfile calls this before and after its writes and
// compares the two results.
QString valueIn(const HostPathOf &hostPathOf, const ProfileSection &section, const QString &key)
{
    const ZConfig file(hostPathOf(section.phoneFile), false);
    return file.readEntry(section.group, key);
}

} // namespace

HostPathOf currentPhone()
{
    return [](const QString &phonePath) { return Ezx::devicePath(phonePath); };
}

HostPathOf phoneAt(const QString &root)
{
    // root is captured by value, so the returned function does not depend on the caller's string.
    // It is put in front as it is, with no separator added. An empty result marks a path that
    // cannot be placed on the phone, which restoreProfile refuses.
    return [root](const QString &phonePath) {
        const QString path = Ezx::normalisedPhonePath(phonePath);
        return path.isEmpty() ? QString() : root + path;
    };
}

bool isShippedSkin(const QString &name)
{
    static const QStringList shipped
        = QStringLiteral(SORBENIX_SHIPPED_SKINS).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return shipped.contains(name);
}

// Groups come out in the order of profileSections(), because set() appends a group with its first
// entry; a section without an accepted key gets no group. After a failure *profile holds what was
// read up to that point.
bool readPhoneProfile(const HostPathOf &hostPathOf, bool withSkin, Profile *profile, QString *error)
{
    *profile = Profile();
    profile->version = QStringLiteral(SORBENIX_VERSION);
    const QString config = QLatin1String(Files::Config);
    for (const ProfileSection &section : profileSections()) {
        QString path = hostPathOf(section.phoneFile);
        Ezx::SettingsFile file;
        bool missing = false;
        if (!readSettings(path, &file, &missing, error))
            return false;
        // The idle screen starts a phone without settings from its backup.
        if (missing && section.phoneFile == config) {
            // Three sections share the config file, and each pass tests for it again, so all three
            // take their values from the backup when it is missing.
            path = programDir() + QLatin1String(Files::Backup);
            if (!readSettings(path, &file, &missing, error))
                return false;
        }
        for (const QString &key : file.keys(section.group)) {
            const QString value = file.value(section.group, key).value_or(QString());
            // What the profile cannot carry (the layout's own ClockPos, a broken value) stays.
            if (profileEntryProblem(section.name, key, value).isEmpty())
                profile->set(section.name, key, value);
        }
    }
    // Looks in the entries just kept, not in the file: a SelectedSkin refused above counts as
    // unset and gives the fallback.
    const QString skin
        = profile->value(profileSections().at(0).name, QLatin1String(Settings::SelectedSkin.name))
              .value_or(QLatin1String(Settings::SelectedSkin.fallback));
    if (isShippedSkin(skin))
        return true;
    // The name is set even without the files. readProfile refuses a [Skin files] group that has no
    // [Skin] Name beside it.
    profile->set(QLatin1String(SkinGroup), QStringLiteral("Name"), skin);
    if (!withSkin)
        return true;
    const QString folder = skinFolder(skin);
    if (!QFileInfo(folder).isDir()) {
        *error
            = QStringLiteral("the skin %1 is not in %2").arg(skin, Skins::skinsDir(programDir()));
        return false;
    }
    for (const QString &path : Skins::entries(folder, QDir::Files)) {
        QByteArray content;
        // Anything but Ok fails here, a missing file included, since the profile would otherwise
        // carry an incomplete skin.
        if (Ezx::DeviceFile::read(path, content, MaxSkinFileBytes) != Ezx::DeviceFile::Status::Ok) {
            *error = QStringLiteral("cannot read %1").arg(path);
            return false;
        }
        // The key is the path below the skin folder, so no host path enters the profile:
        // /p/skins/blue/img/a.png in /p/skins/blue would become img/a.png. restoreProfile joins it
        // to its own folder again.
        profile->set(QLatin1String(SkinFilesGroup), QDir(folder).relativeFilePath(path),
            embeddedFile(content));
    }
    return true;
}

// Everything up to the end of the section loop only reads and plans; the writes come after it. A
// new check that can refuse a restore belongs in the first part, because a write that fails later
// does not undo the ones before it.
bool restoreProfile(const Profile &profile, const HostPathOf &hostPathOf, RestoreResult *result,
    QString *error, const QString &programDirectory)
{
    *result = RestoreResult();
    const QString program
        = programDirectory.isEmpty() ? programDir() : programDirectory + QLatin1Char('/');
    const QList<ProfileSection> &sections = profileSections();

    // The skin first: its files are checked against what is there before anything is written.
    const std::optional<QString> skin
        = profile.value(QLatin1String(SkinGroup), QStringLiteral("Name"));
    QList<QPair<QString, QByteArray>> skinFiles;
    if (skin) {
        const QString folder = skinFolder(*skin, program);
        const bool there = QFileInfo(folder).isDir();
        const ProfileGroup *files = profile.group(QLatin1String(SkinFilesGroup));
        if (!files && !there)
            result->notes << QStringLiteral("the profile's skin %1 is not in %2: the idle screen "
                                            "shows no skin until it is there (save the profile "
                                            "with --with-skin to carry its files)")
                                 .arg(*skin, QDir::cleanPath(Skins::skinsDir(program)));
        for (const ProfileEntry &entry : files ? files->entries : QList<ProfileEntry>()) {
            const QString path = folder + QLatin1Char('/') + entry.key;
            // In a profile from readProfile this value has already passed checkEntry, so it
            // decodes.
            const QByteArray content = embeddedContent(entry.value).value_or(QByteArray());
            QByteArray held;
            const Ezx::DeviceFile::Status status
                = Ezx::DeviceFile::read(path, held, MaxSkinFileBytes);
            // Equal files are skipped, so a skin that is already installed is not written again.
            // With the folder there, one absent or different file is enough to refuse.
            if (status == Ezx::DeviceFile::Status::Ok && held == content)
                continue;
            // A skin folder of that name is somebody's skin: it is never added to.
            if (there) {
                *error = QStringLiteral("the skin %1 in %2 differs from the profile's (%3): "
                                        "rename that folder or the profile's skin first")
                             .arg(*skin, folder, entry.key);
                return false;
            }
            skinFiles.append({ path, content });
        }
    }

    // A theme or language this phone lacks is written all the same (the profile is the user's
    // choice), and said.
    const std::optional<QString> theme
        = profile.value(sections.at(4).name, QLatin1String(Ezx::Theme::Key));
    if (theme && !QFileInfo(hostPathOf(*theme)).isDir())
        result->notes << QStringLiteral("the profile's theme %1 is not on this phone").arg(*theme);
    const std::optional<QString> language
        = profile.value(sections.at(3).name, QLatin1String(Settings::Language.name));
    if (language && !QFileInfo(program + QLatin1String(Files::LanguagesDir) + *language).isFile())
        result->notes << QStringLiteral("the profile's language %1 is not in %2: the idle screen "
                                        "speaks %3")
                             .arg(*language,
                                 QDir::cleanPath(program + QLatin1String(Files::LanguagesDir)),
                                 QLatin1String(Files::DefaultLanguage));

    // Each file's batch, planned from the file as it stands; the idle screen's own last.
    struct Plan
    {
        QString path;
        ZConfig::Batch batch;
    };
    QList<Plan> plans;
    // Positions in profileSections(): system, theme and phone state, then the three groups of the
    // config file. Those three must stay next to each other, because a section joins a plan only
    // when its path equals that of the last one.
    const QList<int> order { 3, 4, 5, 0, 1, 2 };
    // Must be read before the batches are committed, or the comparison at the end would find no
    // change. Slot 0 is the theme, slot 1 the language.
    const QString before[] = { valueIn(hostPathOf, sections.at(4), QLatin1String(Ezx::Theme::Key)),
        valueIn(hostPathOf, sections.at(3), QLatin1String(Settings::Language.name)) };
    for (const int index : order) {
        const ProfileSection &section = sections.at(index);
        const QString path = hostPathOf(section.phoneFile);
        if (path.isEmpty()) {
            *error = QStringLiteral("the phone path %1 leaves the phone").arg(section.phoneFile);
            return false;
        }
        Ezx::SettingsFile file;
        bool missing = false;
        // A missing file gets no backup here, unlike in readPhoneProfile: the plan is made against
        // the phone's own file.
        if (!readSettings(path, &file, &missing, error))
            return false;
        if (plans.isEmpty() || plans.last().path != path)
            plans.append(Plan { path, ZConfig::Batch() });
        // The idle screen's three groups reach its file as one change.
        Plan &plan = plans.last();
        // A key is removed only when the profile lacks it, so no key is both removed and written
        // in one batch. A profile without this whole group removes all its held keys. ClockPos is
        // not among them and stays.
        for (const QString &key : heldKeys(file, section)) {
            if (!profile.value(section.name, key))
                plan.batch.removeEntry(section.group, key);
        }
        if (const ProfileGroup *group = profile.group(section.name)) {
            for (const ProfileEntry &entry : group->entries)
                plan.batch.writeEntry(section.group, entry.key, entry.value);
        }
    }

    for (const auto &[path, content] : skinFiles) {
        // writeTarget is called to create the folders; its path is only tested for being empty.
        // The text that replace() puts in *error gives way to the message below.
        if (Ezx::DeviceFile::writeTarget(path, Ezx::DeviceFile::Folders::Create).isEmpty()
            || !Ezx::DeviceFile::replace(path, content, false, error)) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    for (const Plan &plan : plans) {
        if (plan.batch.isEmpty())
            continue;
        ZConfig file(plan.path);
        if (!file.commit(plan.batch)) {
            *error = QStringLiteral("cannot write %1").arg(plan.path);
            return false;
        }
    }
    // Compares values read back from the files, so restoring the theme already in use reports no
    // change. Both flags stay false when the restore returns early.
    result->themeChanged
        = valueIn(hostPathOf, sections.at(4), QLatin1String(Ezx::Theme::Key)) != before[0];
    result->languageChanged
        = valueIn(hostPathOf, sections.at(3), QLatin1String(Settings::Language.name)) != before[1];
    return true;
}

} // namespace Sim
