// The wallpaper, the animation and the wallpaper changer.

#include "analoghands.h"
#include "configfiles.h"
#include "desktopstate.h"
#include "devicepath.h"
#include "devicepicture.h"
#include "globals.h"
#include "lookup.h"
#include "phoneclock.h"
#include "picturecache.h"
#include "res_icon_reader.h"
#include "screenmetrics.h"
#include "screenx.h"
#include "settingkeys.h"
#include "skinfolder.h"
#include "skinreader.h"
#include "wallclocksettings.h"
#include "wallpaperchanger.h"
#include "walltype.h"
#include "zconfig.h"
#include "zimage.h"
#include "zscrollpanel.h"
#include "zsoftkey.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QSet>

namespace {

// The threshold is info, so the debug line in wallpaperIntervalCheck() stays silent unless logging
// rules enable it.
Q_LOGGING_CATEGORY(lcWallpaper, "sorbenix.wallpaper", QtInfoMsg)

const QString Am = QStringLiteral("AM");
const QString Yes = QStringLiteral("Yes");

QString configPath()
{
    return Ezx::devicePath(QLatin1String(Files::Config));
}

// A file of the skin; "" for a name that is no skin name.
QString skinFile(const QString &skin, const QString &name)
{
    return Skins::file(appDir, skin, name);
}

// A picture a key of the skin's settings.cfg names; "" (and one warning a name) when the name
// leaves the skin's folder.
QString skinPicture(const QString &skin, const char *group, const char *key, const QString &name)
{
    const QString dir = Skins::folder(appDir, skin);
    if (dir.isEmpty())
        return QString();
    // The name is appended directly, so the folder text has to end in a slash.
    if (Skins::staysInside(dir, name))
        return dir + name;
    // Skin, group, key and value together form the entry, so repeated redraws stay quiet while a
    // changed value warns again.
    static QSet<QString> warned;
    const QString what = skin + QLatin1Char('/') + QLatin1String(group) + QLatin1Char('/')
        + QLatin1String(key) + QLatin1Char('=') + name;
    if (!warned.contains(what)) {
        warned.insert(what);
        qCWarning(lcWallpaper).noquote()
            << QStringLiteral("%1settings.cfg [%2] %3 = %4 leaves the skin's folder: not shown")
                   .arg(dir, QLatin1String(group), QLatin1String(key), name);
    }
    return QString();
}

// A picture that cannot be read leaves the pixmap as it was.
void loadInto(QPixmap &pixmap, const QString &hostPath)
{
    const QPixmap loaded = PictureCache::picture(hostPath);
    if (!loaded.isNull())
        pixmap = loaded;
}

void loadPhoneImage(QPixmap &pixmap, const QString &phonePath)
{
    if (!phonePath.isEmpty())
        loadInto(pixmap, Ezx::devicePath(phonePath));
}

QPixmap smoothScaled(const QPixmap &pixmap, int w, int h)
{
    // A size of 0 or less gives a null pixmap; the side bar's height, a difference of heights, can
    // come to that.
    if (pixmap.isNull() || w <= 0 || h <= 0)
        return QPixmap();
    return pixmap.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// Returns a picture the caller may paint on without altering the shown background. With no
// background it is transparent, and the fill is needed because a new QPixmap has undefined
// contents.
QPixmap ScreenX::screenCanvas() const
{
    // The platform shows its background fitted to the screen; decorations are placed in
    // screen coordinates, so they are drawn on a picture of the screen's size.
    const QSize screen(Ezx::Screen::Width, Ezx::Screen::Height);
    const QPixmap shown = getScreenFSBA();
    if (shown.isNull()) {
        QPixmap blank(screen);
        blank.fill(Qt::transparent);
        return blank;
    }
    if (shown.size() == screen)
        return shown.copy();
    return shown.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Rebuilds the whole background. The wallpaper kind picks a still picture, which goes to
// setScreenFSBA(); the bar's base, the clock face and the notes icon are then painted on what
// screenCanvas() reads back, and the result is set again. An animation runs in its own label above
// that picture.
void ScreenX::Recargar()
{
    const int hdrH = headerSize().height();
    const int skH = softKey ? softKey->height() : 0;

    ZConfig config(configPath());
    const Settings::Walltype kind = Settings::readWalltype(config);
    desk.sysInfoEnabled = Settings::read(config, Settings::SysInfo);
    // These defaults serve every kind but Wallclock: the stock base is drawn. Only a Wallclock
    // skin can switch it off or bring its own.
    QString showBase = Yes;
    QString ownBase = QStringLiteral("No");
    QString ownBasePath;
    QPixmap picture;
    // Null unless the picture is the theme's wallpaper.
    QString fromTheme;

    if (kind == Settings::Walltype::Wallchanger) {
        const QString wall = Settings::read(config, Settings::Wall);
        if (!wall.isEmpty()) {
            loadPhoneImage(picture, wall);
        } else {
            LeerDatos();
            loadPhoneImage(picture, desk.themeWallpaper);
            fromTheme = desk.themeWallpaper;
        }
    } else if (kind == Settings::Walltype::Animate) {
        loadPhoneImage(picture, Settings::read(config, Settings::AnimationImage));
    } else if (kind == Settings::Walltype::Wallclock) {
        desk.selectedSkin = Settings::read(config, Settings::SelectedSkin);
        const ZConfig skinSettings(Skins::settingsFile(appDir, desk.selectedSkin));
        const SkinCatalogue::Reader skin(skinSettings);
        // The skin's word replaces the program's own setting read above.
        desk.sysInfoEnabled = skin.text("SCREEN", "SysInfo");
        showBase = skin.text("SCREEN", "ShowBase");
        // OwnBase is looked up only with ShowBase on, so further down ownBase being "Yes" implies
        // that showBase is too.
        if (showBase == Yes) {
            ownBase = skin.text("SCREEN", "OwnBase");
            if (ownBase == Yes)
                ownBasePath = skinFile(desk.selectedSkin, QStringLiteral("base.png"));
        }
        LeerDatos();
        loadPhoneImage(picture, desk.themeWallpaper);
        fromTheme = desk.themeWallpaper;
        const QString wall = Settings::read(config, Settings::Wall);
        // The theme's picture is already loaded here, so a chosen wallpaper that cannot be read
        // leaves it in place.
        if (skin.yes("SCREEN", "Wallchanger") && !wall.isEmpty()) {
            loadPhoneImage(picture, wall);
            fromTheme = QString();
        }

        // The skin picture goes over the wallpaper as the platform shows it.
        setScreenFSBA(picture, 100, 5);
        // This reads back the background set just before, so the two steps cannot change places.
        QPixmap canvas = screenCanvas();
        // This local hides the function of the same name, hence the leading :: in the call below.
        QPixmap skinPicture;
        const QString skinWallpaper = skin.stored("SCREEN", "Wallpaper");
        if (!skinWallpaper.isEmpty())
            loadInto(skinPicture,
                ::skinPicture(desk.selectedSkin, "SCREEN", "Wallpaper", skinWallpaper));
        if (!skinPicture.isNull()) {
            // The block ends the painter before canvas is assigned to picture.
            QPainter painter(&canvas);
            painter.drawPixmap(0, 0, skinPicture);
        }
        picture = canvas;
        readWallClock();
    } else if (kind == Settings::Walltype::Default) {
        LeerDatos();
        loadPhoneImage(picture, desk.themeWallpaper);
        fromTheme = desk.themeWallpaper;
    }
    composedThemeWallpaper = fromTheme;

    // The animation plays in backgroundImage above the composed still picture.
    wallpaperMovie.stop();
    if (kind == Settings::Walltype::Animate) {
        const QString animation = Settings::read(config, Settings::AnimationImage);
        const QString hostPath = animation.isEmpty() ? QString() : Ezx::devicePath(animation);
        // Read whole first: a FIFO in the file's place would stall the movie's first read.
        wallpaperMovie.setDevice(nullptr);
        // QBuffer refuses setData() while open, so it is closed first, and the movie has let go of
        // it before its bytes change.
        wallpaperMovieData.close();
        wallpaperMovieData.setData(
            hostPath.isEmpty() ? QByteArray() : Ezx::DevicePicture::bytes(hostPath));
        wallpaperMovieData.open(QIODevice::ReadOnly);
        wallpaperMovie.setDevice(&wallpaperMovieData);
        if (backgroundImage) {
            backgroundImage->setMovie(&wallpaperMovie);
            // Panel positions start below the header, so -hdrH puts the animation at the top of
            // the screen.
            desktopPanel->moveChild(backgroundImage, 0, -hdrH);
        }
        // Without a picture, isValid() would have Qt warn.
        if (!wallpaperMovieData.data().isEmpty() && wallpaperMovie.isValid())
            wallpaperMovie.start();
    } else {
        // Same order as above: detach the movie, close the buffer, then drop the bytes of the last
        // animation.
        wallpaperMovie.setDevice(nullptr);
        wallpaperMovieData.close();
        wallpaperMovieData.setData(QByteArray());
        if (backgroundImage) {
            backgroundImage->setMovie(nullptr);
            desktopPanel->moveChild(backgroundImage, Ezx::Screen::Parked, Ezx::Screen::Parked);
        }
    }

    wallpaperPixmap = picture;
    setScreenFSBA(picture, 100, 5);

    // If none of the three is wanted, the plain picture set above stands.
    if (showBase == Yes || desk.showAnalog == 1 || desk.notesEnabled == Yes) {
        QPixmap canvas = screenCanvas();
        QPainter painter(&canvas);

        if (desk.barHidden == 0) {
            // loadInto() keeps the old pixmap on failure, so without this reset the base of an
            // earlier skin or bar position could reappear. The placeholder loaded next is the
            // fallback.
            basePixmap = QPixmap();
            loadInto(basePixmap, appDir + QLatin1String(Files::Placeholder));
            const QString baseDir = appDir + QLatin1String(Files::BaseDir);
            if (ownBase == Yes) {
                loadInto(basePixmap, ownBasePath);
                // The base starts 10 pixels above the bar: with hdrH 20 and barTop 50 it is drawn
                // at 60.
                painter.drawPixmap(0, hdrH + desk.barTop - 10, basePixmap);
            } else if (showBase == Yes) {
                if (desk.barPosition == QLatin1String("Up")
                    || desk.barPosition == QLatin1String("Down")) {
                    loadInto(
                        basePixmap, baseDir + desk.barPosition.toLower() + QStringLiteral(".png"));
                    painter.drawPixmap(0, hdrH + desk.iconTop[0] - 10, basePixmap);
                } else if (desk.barPosition == QLatin1String("Left")
                    || desk.barPosition == QLatin1String("Right")) {
                    loadInto(
                        basePixmap, baseDir + desk.barPosition.toLower() + QStringLiteral(".png"));
                    // The strip fills the height between header and soft-key bar: with both 20
                    // high it is 60 by 280. On the right it starts at 180 and so ends at 240.
                    const QPixmap side = smoothScaled(basePixmap, 60, 320 - skH - hdrH);
                    painter.drawPixmap(
                        desk.barPosition == QLatin1String("Left") ? 0 : 180, hdrH, side);
                }
            }
        }

        if (desk.showAnalog == 1) {
            int x = 0;
            int y = 0;
            if (kind == Settings::Walltype::Wallclock) {
                const ZConfig skinSettings(Skins::settingsFile(appDir, desk.selectedSkin));
                const SkinCatalogue::Reader skin(skinSettings);
                const QString face = skin.stored("ANALOG", "Image");
                if (!face.isEmpty())
                    loadInto(facePixmap, skinPicture(desk.selectedSkin, "ANALOG", "Image", face));
                // Left and Top count from below the header; hdrH is added when the face is drawn.
                x = skin.number("ANALOG", "Left");
                y = skin.number("ANALOG", "Top");
            } else {
                facePixmap = iconReader().getIcon("analog_clock_face", false);
                const int fw = facePixmap.width();
                const int fh = facePixmap.height();
                // Leaves 6 pixels above the soft-key bar. With skH 20, hdrH 20 and a face 100
                // high, bottom is 174; on screen the face spans 194 to 294 and the bar begins at
                // 300.
                const int bottom = 314 - skH - hdrH - fh;
                const bool notes = desk.notesEnabled != QLatin1String("No");
                // The face's right edge falls at 234. The "Right" bar moves the face to the left
                // side instead, at x 6.
                x = 234 - fw;
                if (desk.barPosition == QLatin1String("Up")) {
                    // The notes line takes 24 pixels: the face moves up by that much here, and
                    // down from 6 to 30 when the bar is at "Down".
                    y = notes ? bottom - 24 : bottom;
                } else if (desk.barPosition == QLatin1String("Down")) {
                    y = notes ? 30 : 6;
                } else if (desk.barPosition == QLatin1String("Left")) {
                    y = bottom;
                } else if (desk.barPosition == QLatin1String("Right")) {
                    x = 6;
                    y = bottom;
                } else {
                    y = desk.clockPosBase;
                }
            }
            painter.drawPixmap(x, hdrH + y, facePixmap);
            // Kept in screen coordinates, header included, unlike x and y.
            analogFace = QRect(x, hdrH + y, facePixmap.width(), facePixmap.height());
        }

        if (desk.notesEnabled == Yes && kind != Settings::Walltype::Wallclock) {
            // The icon sits on the notes line. For "Up" with skH 20 it spans 272 to 292, just
            // above the soft-key bar; for the other positions it is 6 pixels below the header.
            const QPixmap icon = smoothScaled(iconReader().getIcon("notepad_std", false), 20, 20);
            if (desk.barPosition == QLatin1String("Up"))
                painter.drawPixmap(6, 292 - skH, icon);
            else if (desk.barPosition == QLatin1String("Down")
                || desk.barPosition == QLatin1String("Right"))
                painter.drawPixmap(6, hdrH + 6, icon);
            else if (desk.barPosition == QLatin1String("Left"))
                painter.drawPixmap(216, hdrH + 6, icon);
        }

        // Painting must end before canvas is shared with wallpaperPixmap and the platform.
        painter.end();
        wallpaperPixmap = canvas;
        setScreenFSBA(canvas, 100, 5);
    }

    if (analogHands && desk.showAnalog != 1)
        analogHands->hide();
    // The platform redraws the screen with the new background.
    update();
}

// Moves on to the next picture of the wallpaper folder. The folder setting "No" or a true result
// from scan() ends the tick with wallpaper and list unchanged.
void ScreenX::Walltimertick()
{
    ZConfig config(configPath());
    const QString folder = Settings::read(config, Settings::WallPath);
    const QString current = Settings::read(config, Settings::Wall);
    // Refreshed before the early returns, so it takes effect even when no picture changes.
    desk.barTop = config.readNumEntry(Am, QStringLiteral("Top"), 5, Ezx::Numbers::Position);
    if (folder == QLatin1String("No"))
        return;
    QStringList images;
    if (!wallpaperFolder.scan(folder, &images))
        return;
    desk.wallpaperList = images;
    // Recargar() reads this key again through its own ZConfig, so the new name has to be stored
    // before that call.
    Settings::write(
        config, Settings::Wall, WallpaperChanger::nextImage(desk.wallpaperList, current));
    Recargar();
    // Recargar() has just placed the face and set analogFace, so the hands come after it.
    if (desk.showAnalog == 1)
        AnalogClock();
}

// Decides on each check whether the changer is on and an interval has passed. It is on for the
// Wallchanger kind, and for Wallclock when the skin asks for it.
void ScreenX::wallpaperIntervalCheck()
{
    // The reference follows later current() calls on this thread, so kind is copied and settings
    // is not used after Walltimertick().
    const WallClockSettings &settings = WallClockSettings::current(appDir);
    const Settings::Walltype kind = settings.walltype;
    desk.wallChangerOn = 0;
    if (kind == Settings::Walltype::Wallclock) {
        readWallClock();
        desk.selectedSkin = settings.selectedSkin;
        if (settings.wallchanger)
            desk.wallChangerOn = 1;
    }
    qCDebug(lcWallpaper).noquote() << QStringLiteral("WALLCHANGERON: %1").arg(desk.wallChangerOn);
    if (kind == Settings::Walltype::Wallchanger)
        desk.wallChangerOn = 1;
    if (desk.wallChangerOn != 1)
        return;
    // One reading of the clock serves the whole check, so the test and the stored time agree.
    desk.wallpaperCheckTime = Ezx::PhoneClock::now();
    desk.lastWallpaperChange
        = WallpaperChanger::intervalStart(desk.lastWallpaperChange, desk.wallpaperCheckTime);
    if (WallpaperChanger::intervalDue(
            desk.lastWallpaperChange, desk.wallpaperCheckTime, settings.wallInterval)) {
        Walltimertick();
        // Storing the check's time keeps a slow redraw from delaying the next change. It is stored
        // even if Walltimertick() returned early, so the next attempt counts from here too.
        desk.lastWallpaperChange = desk.wallpaperCheckTime;
    }
}
