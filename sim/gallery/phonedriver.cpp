#include "phonedriver.h"

#include "ownedchild.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace Sim {

namespace {

constexpr int CommandMs = 30000;
constexpr int StepPatienceMs = 10000;
constexpr int RetryMs = 30;
// A sanitizer build on a busy machine can take more than the verb's own 5 s to answer.
constexpr int ScreenshotWaitMs = 15000;
// The screen counts as settled once this many pictures in a row are the same.
constexpr int SettledShots = 3;
constexpr int MaxShots = 60;
constexpr int SettleGapMs = 40;

} // namespace

QString lastLines(const QByteArray &text, int count)
{
    QStringList lines = QString::fromLocal8Bit(text).trimmed().split(QLatin1Char('\n'));
    if (lines.size() > count)
        lines = lines.mid(lines.size() - count);
    return lines.join(QLatin1String(" | "));
}

PhoneDriver::PhoneDriver(
    const QString &ezxphone, const QProcessEnvironment &env, const QString &shotFile)
    : m_ezxphone(ezxphone)
    , m_env(env)
    , m_shotFile(shotFile)
{
}

bool PhoneDriver::command(const QStringList &args, QString *error, int patienceMs) const
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.setStandardInputFile(QProcess::nullDevice());
        // A command in flight when the gallery is killed goes with it, not on with its wait.
        endWithOwner(process);
        process.start(m_ezxphone, args);
        const bool finished = process.waitForFinished(CommandMs);
        if (!finished)
            process.kill();
        const int status
            = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        if (status == 0)
            return true;
        if (status != 1 || waited.hasExpired(patienceMs)) {
            *error = QStringLiteral("ezxphone %1 failed (%2): %3")
                         .arg(args.join(QLatin1Char(' ')))
                         .arg(status)
                         .arg(lastLines(process.readAllStandardError(), 2));
            return false;
        }
        QThread::msleep(RetryMs);
    }
}

bool PhoneDriver::commands(const QList<QStringList> &lines, QString *error) const
{
    for (const QStringList &line : lines) {
        if (!command(line, error, StepPatienceMs))
            return false;
    }
    return true;
}

QImage PhoneDriver::screenshot(QString *error, const QString &app) const
{
    QStringList args { QStringLiteral("screenshot"), m_shotFile, QStringLiteral("--wait"),
        QString::number(ScreenshotWaitMs) };
    if (!app.isEmpty())
        args << QStringLiteral("--app") << app;
    // An application started by a step may take a moment to register.
    if (!command(args, error, app.isEmpty() ? 0 : StepPatienceMs))
        return QImage();
    QImage image(m_shotFile, "PNG");
    if (image.isNull())
        *error = QStringLiteral("the screenshot %1 is no picture").arg(m_shotFile);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage PhoneDriver::settled(QString *error, const QString &app) const
{
    QImage last = screenshot(error, app);
    int same = 1;
    for (int shots = 1; !last.isNull() && same < SettledShots; ++shots) {
        if (shots >= MaxShots) {
            *error = QStringLiteral("the screen kept changing over %1 screenshots").arg(shots);
            return QImage();
        }
        QThread::msleep(SettleGapMs);
        const QImage next = screenshot(error, app);
        same = next == last ? same + 1 : 1;
        last = next;
    }
    return last;
}

} // namespace Sim
