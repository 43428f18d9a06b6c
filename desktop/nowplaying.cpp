// The music player's track on the desktop: its name, the bar's cover and the skin's album art,
// and the player's messages on the idle screen's own channel.

#include "configfiles.h"
#include "desktopstate.h"
#include "devicefile.h"
#include "devicepath.h"
#include "devicepicture.h"
#include "globals.h"
#include "lookup.h"
#include "qcopchannel.h"
#include "screenmetrics.h"
#include "screenx.h"
#include "settingkeys.h"
#include "shell.h"
#include "skinfolder.h"
#include "skinreader.h"
#include "trackpath.h"
#include "walltype.h"
#include "wirenames.h"
#include "zconfig.h"
#include "zimage.h"
#include "zlabel.h"
#include "zscrollpanel.h"

namespace {

constexpr int BarCoverSize = 30;
constexpr char PlayerIcon[] = "/mmc/mmca1/.system/QTDownLoad/rockbox/rockbox_usr.png";

// A picture that cannot be read leaves picture as it was.
void loadInto(QPixmap &picture, const QString &hostPath)
{
    const QPixmap loaded = QPixmap::fromImage(Ezx::DevicePicture::image(hostPath));
    if (!loaded.isNull())
        picture = loaded;
}

// Smooth, to exactly w x h; nothing to scale (or no size) gives an empty picture.
QPixmap scaledTo(const QPixmap &picture, int w, int h)
{
    if (picture.isNull() || w <= 0 || h <= 0)
        return QPixmap();
    return picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString placeholder()
{
    return appDir + QLatin1String(Files::Placeholder);
}

// The cover folder of the track the player names.
QString coverDirectory(const QString &path)
{
    return TrackPath::mapRoot(TrackPath::directory(path));
}

} // namespace

// "UPDATE_MUSIC": a track started; the skin's cover and the track's name show.
void ScreenX::musicUpdated()
{
    const ZConfig config(Ezx::devicePath(QLatin1String(Files::Config)), false);
    bool shown = false;
    if (Settings::readWalltype(config) == Settings::Walltype::Wallclock) {
        desk.selectedSkin = Settings::read(config, Settings::SelectedSkin);
        const ZConfig skinFile(Skins::settingsFile(appDir, desk.selectedSkin), false);
        const SkinCatalogue::Reader skin(skinFile);
        if (skin.yes("SCREEN", "AlbumArt")) {
            desk.albumArtEnabled = 1;
            desk.albumArtLeft = skin.number("ALBUMART", "Left");
            desk.albumArtTop = skin.number("ALBUMART", "Top");
            desk.albumArtHeight = skin.number("ALBUMART", "Height");
            desk.albumArtWidth = skin.number("ALBUMART", "Width");
            // Panel coordinates: the header lies above the panel's origin already.
            desktopPanel->moveChild(albumArtImage, desk.albumArtLeft, desk.albumArtTop);
            getAlbumArt();
            shown = true;
        }
    }
    if (!shown)
        desktopPanel->moveChild(albumArtImage, Ezx::Screen::Parked, Ezx::Screen::Parked);
    if (desk.musicMode == 1)
        getTrackInfo();
}

// "UPDATE_SCREEN": the player has left.
void ScreenX::playerLeft()
{
    // End whichever of its windows still runs.
    Ezx::Shell::run(QStringLiteral("busybox killall rockboxui.portrait"));
    Ezx::Shell::run(QStringLiteral("busybox killall rockboxui.landscape"));
    desk.musicMode = 0;
    RecargarIconos();
    desktopPanel->moveChild(albumArtImage, Ezx::Screen::Parked, Ezx::Screen::Parked);
}

void ScreenX::getAlbumArt()
{
    if (QCopChannel::isRegistered(QLatin1String(Ezx::Wire::RockboxPortraitChannel))
        || QCopChannel::isRegistered(QLatin1String(Ezx::Wire::RockboxLandscapeChannel))) {
        desk.activePlayer = 2;
    } else {
        desk.activePlayer = 0;
        QPixmap empty;
        loadInto(empty, placeholder());
        albumArtImage->setPixmap(empty);
        desk.albumArtEnabled = 0;
        return;
    }

    QPixmap cover;
    loadInto(cover, placeholder());
    TrackPath::loadCover(cover, coverDirectory(TrackPath::nowPlaying()));
    albumArtImage->setPixmap(scaledTo(cover, desk.albumArtWidth, desk.albumArtHeight));
}

void ScreenX::getTrackInfo()
{
    // The platform's own player shows its own picture in the bar.
    if (desk.activePlayer == 1)
        return;
    const QString path = TrackPath::nowPlaying();
    const QString directory = coverDirectory(path);

    QPixmap &bar = slotPixmap[0];
    loadInto(bar, Ezx::devicePath(QLatin1String(PlayerIcon)));
    TrackPath::loadCover(bar, directory);
    bar = scaledTo(bar, BarCoverSize, BarCoverSize);

    // The bar keeps the cover at the album-art size for its next rebuild; without a cover, the
    // small picture above is what gets scaled. Without an album-art area (0 x 0 outside a skin
    // that has one) it keeps the small picture: a cover scaled to nothing would empty the slot.
    if (desk.albumArtWidth > 0 && desk.albumArtHeight > 0) {
        TrackPath::loadCover(bar, directory);
        bar = scaledTo(bar, desk.albumArtWidth, desk.albumArtHeight);
    }
    // Shown as a rebuild of the bar shows it, scaled from what it keeps: the key that enters
    // the music controls, the player's message and each tick leave the same pixels.
    slotImage[0]->setPixmap(scaledTo(bar, BarCoverSize, BarCoverSize));

    nowPlayingLabel->setTruncateString(QStringLiteral("..."));
    nowPlayingLabel->setText(TrackPath::trackName(path));
}
