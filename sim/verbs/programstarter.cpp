/*
 * Keeps at most one live child process for each key. show() starts a process and files it under
 * its key, or, while that process lives, only sends raise(QString) to the window server. The
 * entries in m_running are guarded pointers that turn null once a finished process has deleted
 * itself, and they are replaced when the key is shown again. The destructor ends whatever still
 * runs.
 */
#include "programstarter.h"

#include "qcopchannel.h"
#include "wirenames.h"

#include <QDataStream>
#include <QFileInfo>
#include <QLoggingCategory>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPrograms, "ezx.sim.programs", QtInfoMsg)

namespace Sim {

namespace {

constexpr int StopMs = 3000;
constexpr char StandInProgram[] = "ezxstandin";

} // namespace

ProgramStarter::ProgramStarter(const QString &programDir, QObject *parent)
    : QObject(parent)
    , m_program(programDir + QLatin1Char('/') + QLatin1String(StandInProgram))
{
}

ProgramStarter::~ProgramStarter()
{
    endAll();
}

bool ProgramStarter::windowServerRuns()
{
    return QCopChannel::isRegistered(QLatin1String(Ezx::Wire::WindowServerChannel));
}

QString ProgramStarter::appName(const QString &displayName)
{
    QString name;
    for (const QChar c : displayName) {
        // The ASCII bound drops letters that isLetterOrNumber() alone would accept: "Café 2"
        // becomes "Caf2".
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            name += c;
    }
    return name.isEmpty() ? QStringLiteral("Standin") : name;
}

QString ProgramStarter::show(const QString &key, const QString &name, const QStringList &arguments)
{
    if (!windowServerRuns())
        return QString();
    const QString app = appName(name);
    // The pointer alone is not enough: a process that has ended stays non-null until its
    // deleteLater() is carried out, and it must be started anew, not raised.
    if (QProcess *running = m_running.value(key);
        running && running->state() != QProcess::NotRunning) {
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        out << app;
        QCopChannel::send(QLatin1String(Ezx::Wire::WindowServerChannel), "raise(QString)", data);
        return QStringLiteral("%1 comes to the front").arg(app);
    }
    if (!QFileInfo(m_program).isExecutable()) {
        qCWarning(lcPrograms) << "no stand-in program" << m_program;
        return QString();
    }
    auto *process = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EZX_APP_NAME"), app);
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    // A serve that is killed takes its programs with it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(m_program, arguments);
    m_running.insert(key, process);
    return QStringLiteral("%1 started").arg(app);
}

void ProgramStarter::endAll()
{
    for (const QPointer<QProcess> &process : std::as_const(m_running)) {
        if (process && process->state() != QProcess::NotRunning)
            process->terminate();
    }
    // A second pass, so that every program has its SIGTERM before the first wait and they close
    // down side by side. The limit of StopMs holds for each process in turn, not for all together.
    for (const QPointer<QProcess> &process : std::as_const(m_running)) {
        if (process && process->state() != QProcess::NotRunning
            && !process->waitForFinished(StopMs))
            process->kill();
    }
}

} // namespace Sim
