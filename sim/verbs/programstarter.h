#pragma once
// The simulated application manager's programs: while the phone's window server runs, serve
// starts the demo phone's stand-in for every program the phone has not got (a registry entry,
// an action, a new message, a call), brings one that runs already to the front, and ends them
// all when it ends (a child that outlives a killed serve ends too).

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace Sim {

class ProgramStarter : public QObject
{
    Q_OBJECT
public:
    explicit ProgramStarter(const QString &programDir, QObject *parent = nullptr);
    ~ProgramStarter() override;

    // Whether a window server shows the phone's programs; without one nothing is started.
    static bool windowServerRuns();

    // The stand-in for key (what it stands in for) with these arguments, answering as name.
    // One that runs already comes to the front instead. A line for serve's output, or an
    // empty string when nothing was started.
    QString show(const QString &key, const QString &name, const QStringList &arguments);

    // The application name a program called displayName answers by: its letters and digits.
    static QString appName(const QString &displayName);

private:
    void endAll();

    QString m_program;
    QHash<QString, QPointer<QProcess>> m_running;
};

} // namespace Sim
