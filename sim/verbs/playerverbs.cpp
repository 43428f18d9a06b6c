// player start|stop|track PATH: a simulated Rockbox. While it runs it owns its window's channel
// "EZX/Application/rockboxui.portrait" (which tells the idle screen it runs) and its control
// channel "EZX/Application/SDL", names what it plays in the first line of /tmp/rbcurrent, and
// tells the idle screen on "EZX/Application/Sorbenix": "UPDATE_MUSIC" when a track starts,
// "UPDATE_SCREEN" when the player is closed.

#include "console.h"
#include "devicefile.h"
#include "messagetext.h"
#include "quitonsignal.h"
#include "verbs.h"

#include "buslosswatcher.h"
#include "devicepath.h"
#include "platformserver.h"
#include "qcopchannel.h"
#include "qt2codec.h"
#include "wirenames.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <functional>

namespace Sim {

namespace {

constexpr char NowPlayingFile[] = "/tmp/rbcurrent";
constexpr int WaitMs = 5000;

QString nowPlayingPath()
{
    return Ezx::devicePath(QLatin1String(NowPlayingFile));
}

QString nowPlaying()
{
    QByteArray text;
    // Anything but a regular file there (a FIFO, a folder) reads as no track.
    if (Ezx::DeviceFile::read(nowPlayingPath(), text, 1 << 20) != Ezx::DeviceFile::Status::Ok)
        return QString();
    return QString::fromUtf8(text.left(text.indexOf('\n'))).left(4096);
}

bool writeNowPlaying(const QString &track)
{
    const QString path = nowPlayingPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Replaced, not written through: a link in the file's place is not followed out.
    return Ezx::DeviceFile::replace(path, track.toUtf8() + '\n');
}

// Runs the event loop until done() holds or the wait runs out; true when it holds.
bool waitFor(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(WaitMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(50);
    if (!done())
        loop.exec();
    return done();
}

// The phone path a track names: the player's own roots ("/MMC/" the card, "/Phone/" the
// phone's user storage, as the idle screen maps them) or a phone path as it is. What the
// simulator says names tracks so, as every other verb names the phone's files.
QString trackPath(const QString &track)
{
    const std::pair<QLatin1String, QLatin1String> roots[] = {
        { QLatin1String("/MMC/"), QLatin1String("/mmc/mmca1/") },
        { QLatin1String("/Phone/"), QLatin1String("/ezxlocal/download/mystuff/") },
    };
    for (const auto &[player, phone] : roots) {
        if (track.startsWith(player))
            return phone + track.mid(player.size());
    }
    return track;
}

// The host file of a track.
QString trackFile(const QString &track)
{
    return Ezx::devicePath(trackPath(track));
}

// Track files as the player lists them: by name, ignoring case.
QStringList tracksIn(const QString &hostDir)
{
    static const QStringList audio = { QStringLiteral("*.mp3"), QStringLiteral("*.ogg"),
        QStringLiteral("*.flac"), QStringLiteral("*.wav") };
    return QDir(hostDir).entryList(audio, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// The demo phone's first track in its music folder, in the player's own form ("/MMC/...");
// empty when the card holds none.
QString firstTrack()
{
    const QString music = Ezx::devicePath(QStringLiteral("/mmc/mmca1/Music"));
    QStringList folders { music };
    while (!folders.isEmpty()) {
        const QString folder = folders.takeFirst();
        const QStringList tracks = tracksIn(folder);
        if (!tracks.isEmpty()) {
            return QStringLiteral("/MMC/Music") + folder.mid(music.size()) + QLatin1Char('/')
                + tracks.first();
        }
        QStringList below;
        for (const QString &name : QDir(folder).entryList(
                 QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
            below << folder + QLatin1Char('/') + name;
        folders = below + folders;
    }
    return QString();
}

// The track `step` places on in the current one's folder, round at the ends; the track itself
// when its folder holds no other.
QString steppedTrack(const QString &track, int step)
{
    const qsizetype slash = track.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return track;
    const QStringList tracks = tracksIn(QFileInfo(trackFile(track)).absolutePath());
    if (tracks.isEmpty())
        return track;
    const qsizetype at = tracks.indexOf(track.mid(slash + 1));
    const qsizetype n = tracks.size();
    const qsizetype next = at < 0 ? 0 : ((at + step) % n + n) % n;
    return track.left(slash + 1) + tracks.at(next);
}

bool playerRuns()
{
    return QCopChannel::isRegistered(QLatin1String(Ezx::Wire::RockboxPortraitChannel));
}

int startPlayer()
{
    const QString verb = QStringLiteral("player start");
    if (!requireBus(verb))
        return ExitFailed;
    if (playerRuns())
        return failure(verb,
            QStringLiteral("a player already runs on %1").arg(Ezx::Wire::RockboxPortraitChannel));

    QuitOnSignal quitOnSignal;
    // A player outlives no phone: it ends when its bus does.
    BusLossWatcher busLoss;
    QObject::connect(&busLoss, &BusLossWatcher::lost, [&verb] {
        printError(verb, QStringLiteral("the bus is gone; the player ends"));
        QCoreApplication::exit(1);
    });
    QCopChannel window { QLatin1String(Ezx::Wire::RockboxPortraitChannel) };
    QCopChannel control { QLatin1String(Ezx::Wire::RockboxControlChannel) };
    bool paused = false;

    QObject::connect(
        &window, &QCopChannel::received, [&verb](const QByteArray &msg, const QByteArray &data) {
            printLine(formatMessage(QLatin1String(Ezx::Wire::RockboxPortraitChannel), msg, data));
            if (msg == "quit()") {
                QCoreApplication::quit();
            } else if (msg == "play(QString)") {
                QDataStream in(data);
                const QString track = Qt2::readString(in);
                if (track.isEmpty() || track.contains(QLatin1Char('\n')))
                    return;
                if (!writeNowPlaying(track)) {
                    printError(verb, QStringLiteral("cannot write %1").arg(nowPlayingPath()));
                    return;
                }
                QCopChannel::send(QLatin1String(Ezx::Wire::SorbenixChannel), "UPDATE_MUSIC");
            }
        });
    QObject::connect(&control, &QCopChannel::received,
        [&paused, &verb](const QByteArray &msg, const QByteArray &data) {
            QString line
                = formatMessage(QLatin1String(Ezx::Wire::RockboxControlChannel), msg, data);
            if (msg == "LSOFTKEY") {
                paused = !paused;
                line += paused ? QLatin1String(" => paused") : QLatin1String(" => playing");
            }
            // LEFT and RIGHT go to the previous and the next track of the folder.
            const bool step = msg == "LEFT" || msg == "RIGHT";
            QString track;
            if (step) {
                track = steppedTrack(nowPlaying(), msg == "RIGHT" ? 1 : -1);
                line += QLatin1String(" => ") + trackPath(track);
            }
            printLine(line);
            if (!step)
                return;
            if (!writeNowPlaying(track))
                printError(verb, QStringLiteral("cannot write %1").arg(nowPlayingPath()));
            QCopChannel::send(QLatin1String(Ezx::Wire::SorbenixChannel), "UPDATE_MUSIC");
        });

    // A player starts on the track it played last, or on the card's first one.
    QString track = nowPlaying();
    if (track.isEmpty() || !QFileInfo(trackFile(track)).isFile()) {
        track = firstTrack();
        if (!track.isEmpty() && !writeNowPlaying(track))
            printError(verb, QStringLiteral("cannot write %1").arg(nowPlayingPath()));
    }
    printError(verb,
        QStringLiteral("Rockbox runs on %1, playing '%2'")
            .arg(QLatin1String(Ezx::Wire::RockboxPortraitChannel), trackPath(track)));
    QCopChannel::send(QLatin1String(Ezx::Wire::SorbenixChannel), "UPDATE_MUSIC");
    return QCoreApplication::exec() == 0 ? ExitOk : ExitFailed;
}

int stopPlayer()
{
    const QString verb = QStringLiteral("player stop");
    if (!requireBus(verb))
        return ExitFailed;
    if (!playerRuns())
        return failure(verb, QStringLiteral("no player runs"));
    QCopChannel::send(QLatin1String(Ezx::Wire::RockboxPortraitChannel), "quit()");
    if (!waitFor([] { return !playerRuns(); }))
        return failure(verb, QStringLiteral("the player still runs after quit()"));
    // The idle screen leaves its music controls when the player's window is gone.
    QCopChannel::send(QLatin1String(Ezx::Wire::SorbenixChannel), "UPDATE_SCREEN");
    flushBus();
    return ExitOk;
}

int playTrack(const QString &track)
{
    const QString verb = QStringLiteral("player track");
    if (!requireBus(verb))
        return ExitFailed;
    if (!playerRuns())
        return failure(verb, QStringLiteral("no player runs; start one with 'player start'"));
    QCopChannel::send(QLatin1String(Ezx::Wire::RockboxPortraitChannel), "play(QString)",
        Ezx::PlatformServer::stringArg(track));
    if (!waitFor([&track] { return nowPlaying() == track; }))
        return failure(verb, QStringLiteral("the player did not take the track"));
    return ExitOk;
}

} // namespace

int runPlayer(const QStringList &args)
{
    const QString verb = QStringLiteral("player");
    if (args.isEmpty())
        return usageError(verb, QStringLiteral("needs start, stop or track PATH"));
    const QString &what = args.at(0);
    if (what == QLatin1String("track")) {
        if (args.size() != 2)
            return usageError(verb, QStringLiteral("track needs one PATH"));
        const QString &track = args.at(1);
        if (track.isEmpty() || track.contains(QLatin1Char('\n'))
            || track.contains(QLatin1Char('\r')))
            return usageError(verb, QStringLiteral("the PATH must be one non-empty line"));
        if (!QFileInfo(trackFile(track)).isFile())
            return usageError(verb,
                QStringLiteral("there is no track %1 on the phone (%2)")
                    .arg(track, trackFile(track)));
        return playTrack(track);
    }
    if (what != QLatin1String("start") && what != QLatin1String("stop"))
        return usageError(verb, QStringLiteral("'%1' is not start, stop or track").arg(what));
    if (args.size() != 1)
        return usageError(verb, QStringLiteral("%1 takes no further arguments").arg(what));
    return what == QLatin1String("start") ? startPlayer() : stopPlayer();
}

} // namespace Sim
