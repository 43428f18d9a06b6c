/*
 * Gathers the clock tick's settings from two files and keeps them per thread until a file stamp
 * changes. current() compares stamps first; on a mismatch it reads the program's settings, learns
 * from them which skin file applies, and lets read() fill a fresh copy.
 */
#include "wallclocksettings.h"

#include "configfiles.h"
#include "devicepath.h"
#include "filestamp.h"
#include "settingkeys.h"
#include "skinfolder.h"
#include "skinreader.h"
#include "zconfig.h"

namespace {

QPoint position(const SkinCatalogue::Reader &skin, const QString &group)
{
    return QPoint(skin.number(group, "Left"), skin.number(group, "Top"));
}

void read(WallClockSettings &s, const ZConfig &settings, const QString &skinFile)
{
    // Starting from defaults matters for the early return below: other wallpaper kinds then carry
    // no values of a skin.
    s = WallClockSettings();
    s.walltype = Settings::readWalltype(settings);
    s.selectedSkin = Settings::read(settings, Settings::SelectedSkin);
    s.wallInterval = Settings::readNumber(settings, Settings::WallInterval);
    if (s.walltype != Settings::Walltype::Wallclock)
        return;
    const ZConfig file(skinFile);
    const SkinCatalogue::Reader skin(file);
    s.wallchanger = skin.yes("SCREEN", "Wallchanger");
    s.binary = skin.text("SCREEN", "Binary") != QLatin1String("No");
    s.digitalClock = skin.yes("SCREEN", "DigitalClock");
    s.calendar = skin.yes("SCREEN", "Calendar");
    s.seconds = skin.yes("SCREEN", "Secs");
    s.interval = skin.number("SCREEN", "Interval");
    s.hour = position(skin, QStringLiteral("HOUR"));
    s.minute = position(skin, QStringLiteral("MIN"));
    s.second = position(skin, QStringLiteral("SEC"));
    s.date = position(skin, QStringLiteral("DATE"));
    s.dayOfWeek = position(skin, QStringLiteral("DAYOFWEEK"));
    s.month = position(skin, QStringLiteral("MONTH"));
    s.hourSpace = skin.number("HOUR", "Space");
    s.minuteSpace = skin.number("MIN", "Space");
    s.dateSpace = skin.number("DATE", "Space");
}

} // namespace

// The reference points at this thread's kept copy, which a later call on the same thread may
// overwrite in place. Copy what must outlast the next call.
const WallClockSettings &WallClockSettings::current(const QString &appDir)
{
    thread_local WallClockSettings kept;
    thread_local QString keptConfig, keptSkinFile, keptAppDir;
    thread_local Ezx::FileStamp configStamp, skinStamp;
    thread_local bool valid = false;
    const QString config = Ezx::devicePath(QLatin1String(Files::Config));
    const Ezx::FileStamp configNow = Ezx::FileStamp::of(config);
    // The skin's file is the one the settings name: it can only be known once they are read.
    if (valid && config == keptConfig && appDir == keptAppDir && configNow.exists
        && configNow == configStamp) {
        const Ezx::FileStamp skinNow = Ezx::FileStamp::of(keptSkinFile);
        // Other wallpaper kinds took nothing from the skin file, so a change to it does not count
        // for them.
        if (kept.walltype != Settings::Walltype::Wallclock || skinNow == skinStamp)
            return kept;
    }
    WallClockSettings fresh;
    const ZConfig settings(config);
    const QString skinFile
        = Skins::settingsFile(appDir, Settings::read(settings, Settings::SelectedSkin));
    // Both stamps are taken before the contents are read. If a file changes during the read, the
    // kept stamp is the older one and the next call reads again.
    const Ezx::FileStamp skinNow = Ezx::FileStamp::of(skinFile);
    read(fresh, settings, skinFile);
    kept = fresh;
    keptConfig = config;
    keptAppDir = appDir;
    keptSkinFile = skinFile;
    // An unsettled stamp may stand for a later version too: the next tick reads again.
    configStamp = configNow.settled() ? configNow : Ezx::FileStamp();
    skinStamp = skinNow.settled() ? skinNow : Ezx::FileStamp();
    valid = true;
    return kept;
}
