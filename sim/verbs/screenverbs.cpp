// key, screenshot and idle: what the simulator asks of the application in front, on its
// "EZX/Platform/" channel.

#include "argcodec.h"
#include "console.h"
#include "keynames.h"
#include "platformchannels.h"
#include "screengrab.h"
#include "verbs.h"

#include "devicefile.h"
#include "phonestate.h"
#include "qcopchannel.h"
#include "wirenames.h"

#include <QBuffer>
#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>

namespace Sim {

namespace {

constexpr char DefaultApp[] = "Sorbenix";
constexpr int ScreenshotWaitMs = 5000;
constexpr int ScreenshotWaitMaxMs = 600000;
// A long press: more than five auto-repeated presses before the release.
constexpr int LongPressRepeats = 6;
// A phone's screen, zoomed, is far smaller; a larger header is no screenshot.
constexpr int MaxPictureSide = 8192;

// The answer is another program's bytes: they reach the user's file only as the PNG picture of
// a sane size that they claim to be (its header read, not the whole picture decoded).
bool isScreenPicture(const QByteArray &png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty() && size.width() <= MaxPictureSide
        && size.height() <= MaxPictureSide;
}

// The program the window server has in front, or an empty string when no window server runs.
QString frontProgram()
{
    if (!QCopChannel::isRegistered(QLatin1String(Ezx::Wire::WindowServerChannel)))
        return QString();
    return Ezx::PhoneState::text(Ezx::PhoneState::Front);
}

// Takes "--app NAME" out of the arguments. False (with the usage error printed) when NAME is
// missing or empty. Without it: the idle screen; *given says whether one was named.
bool takeApp(const QString &verb, QStringList *args, QString *app, bool *given = nullptr)
{
    *app = QLatin1String(DefaultApp);
    if (given)
        *given = false;
    for (qsizetype i = 0; i < args->size(); ++i) {
        if (args->at(i) != QLatin1String("--app"))
            continue;
        if (i + 1 >= args->size() || args->at(i + 1).isEmpty()) {
            usageError(verb, QStringLiteral("--app needs an application NAME"));
            return false;
        }
        if (const std::optional<QString> problem = appNameProblem(args->at(i + 1))) {
            usageError(verb, *problem);
            return false;
        }
        *app = args->at(i + 1);
        if (given)
            *given = true;
        args->remove(i, 2);
        --i;
    }
    return true;
}

// The one operand left; options that are not known are refused.
bool oneOperand(const QString &verb, const QStringList &args, const QString &what)
{
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1String("--"))) {
            usageError(verb, QStringLiteral("unknown option '%1'").arg(arg));
            return false;
        }
    }
    if (args.size() != 1) {
        usageError(verb, QStringLiteral("needs one %1").arg(what));
        return false;
    }
    return true;
}

void printNobodyListens(const QString &verb, const QString &channel, const QString &app)
{
    printError(verb, QStringLiteral("nothing answers on %1: is %2 running?").arg(channel, app));
}

// The application's platform channel when somebody listens on it; otherwise a null string,
// with the failure printed.
QString listeningChannel(const QString &verb, const QString &app)
{
    if (!requireBus(verb))
        return QString();
    const QString channel = Ezx::platformChannelOf(app);
    if (!QCopChannel::isRegistered(channel)) {
        printNobodyListens(verb, channel, app);
        return QString();
    }
    return channel;
}

QByteArray keyData(qint32 code, qint32 press, qint32 autoRepeat)
{
    QByteArray data;
    QDataStream(&data, QIODevice::WriteOnly) << code << press << autoRepeat;
    return data;
}

} // namespace

int runKey(const QStringList &arguments)
{
    const QString verb = QStringLiteral("key");
    QStringList args = arguments;
    QString app;
    bool named = false;
    if (!takeApp(verb, &args, &app, &named))
        return ExitUsage;
    // The program in front takes the keys, as on the phone.
    if (!named) {
        if (!requireBus(verb))
            return ExitFailed;
        if (const QString front = frontProgram(); !front.isEmpty())
            app = front;
    }
    const bool longPress = args.removeAll(QStringLiteral("--long")) > 0;
    if (!oneOperand(verb, args, QStringLiteral("key NAME")))
        return ExitUsage;
    const std::optional<int> code = qt2KeyCode(args.first());
    if (!code)
        return usageError(verb,
            QStringLiteral("'%1' is no key; the keys are %2")
                .arg(args.first(), keyNameSummary().join(QLatin1String(", "))));
    const QString channel = listeningChannel(verb, app);
    if (channel.isNull())
        return ExitFailed;

    QCopChannel::send(channel, "key(int,int,int)", keyData(*code, 1, 0));
    for (int i = 0; longPress && i < LongPressRepeats; ++i)
        QCopChannel::send(channel, "key(int,int,int)", keyData(*code, 1, 1));
    QCopChannel::send(channel, "key(int,int,int)", keyData(*code, 0, 0));
    flushBus();
    return ExitOk;
}

int runScreenshot(const QStringList &arguments)
{
    const QString verb = QStringLiteral("screenshot");
    QStringList args = arguments;
    QString app;
    bool named = false;
    if (!takeApp(verb, &args, &app, &named))
        return ExitUsage;
    int waitMs = ScreenshotWaitMs;
    if (const qsizetype at = args.indexOf(QStringLiteral("--wait")); at >= 0) {
        bool ok = false;
        waitMs = at + 1 < args.size() ? args.at(at + 1).toInt(&ok) : 0;
        if (!ok || waitMs < 1 || waitMs > ScreenshotWaitMaxMs)
            return usageError(verb,
                QStringLiteral("--wait needs a time in ms from 1 to %1").arg(ScreenshotWaitMaxMs));
        args.remove(at, 2);
    }
    if (!oneOperand(verb, args, QStringLiteral("FILE")))
        return ExitUsage;
    if (args.first().isEmpty())
        return usageError(verb, QStringLiteral("the FILE is empty"));
    const QFileInfo file(args.first());
    const QString path = file.absoluteFilePath();
    if (!QFileInfo(file.absolutePath()).isDir())
        return usageError(verb, QStringLiteral("there is no folder %1").arg(file.absolutePath()));
    if (file.isDir())
        return usageError(verb, QStringLiteral("%1 is a folder").arg(path));
    // What the phone shows is the window server's composed screen, when one runs. Both are
    // asked about at once: one wait on the bus daemon instead of two.
    if (!requireBus(verb))
        return ExitFailed;
    const QString server = QLatin1String(Ezx::Wire::WindowServerChannel);
    QString channel = Ezx::platformChannelOf(app);
    const QList<QStringList> listeners = QCopChannel::listenersOf({ server, channel });
    QStringList answering = listeners.at(1);
    if (!named && !listeners.at(0).isEmpty()) {
        channel = server;
        answering = listeners.at(0);
        app = QStringLiteral("the window server");
    } else if (answering.isEmpty()) {
        printNobodyListens(verb, channel, app);
        return ExitFailed;
    }

    // The picture comes back on the bus; this program, not the application, writes the file,
    // and only what a process listening on the channel asked sent.
    const std::optional<QByteArray> png = ScreenGrab::grabFrom(channel, waitMs, answering);
    if (!png)
        return failure(
            verb, QStringLiteral("%1 sent no screenshot within %2 ms").arg(app).arg(waitMs));
    if (png->isEmpty())
        return failure(verb, QStringLiteral("%1 could not draw its screen").arg(app));
    if (!isScreenPicture(*png))
        return failure(
            verb, QStringLiteral("%1 sent something that is not a PNG picture").arg(app));
    QString error;
    // Replaced by a rename: a link planted at the path is replaced, never written through. Not
    // waited onto the disk: the command is run again sooner than the disk would be waited for.
    if (!Ezx::DeviceFile::replace(path, *png, false, &error, Ezx::DeviceFile::Sync::Cache))
        return failure(verb, QStringLiteral("cannot write %1: %2").arg(path, error));
    printLine(path);
    return ExitOk;
}

int runIdle(const QStringList &arguments)
{
    const QString verb = QStringLiteral("idle");
    QStringList args = arguments;
    QString app;
    if (!takeApp(verb, &args, &app))
        return ExitUsage;
    if (!args.isEmpty())
        return usageError(verb, QStringLiteral("takes no arguments but --app NAME"));
    const QString channel = listeningChannel(verb, app);
    if (channel.isNull())
        return ExitFailed;
    QByteArray data;
    QDataStream(&data, QIODevice::WriteOnly) << qint32 { 1 };
    QCopChannel::send(channel, "askReturnToIdle(int)", data);
    flushBus();
    return ExitOk;
}

} // namespace Sim
