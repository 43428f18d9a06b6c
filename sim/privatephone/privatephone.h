#pragma once
// A phone of its own for a replay: a fresh device root copied from a template phone (the demo
// phone unless another is given), into which its owner writes the state it starts from, a D-Bus
// daemon of its own, the simulator's server and the idle screen on it. This process takes
// that root and that bus as its own (EZX_ROOT, DBUS_SESSION_BUS_ADDRESS), so everything it does
// afterwards touches that phone only. Everything is stopped and removed with the object.

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace Sim {

class PrivatePhone : public QObject
{
    Q_OBJECT
public:
    explicit PrivatePhone(QObject *parent = nullptr);
    ~PrivatePhone() override;

    // The demo phone that comes with this program (shippedDemoPhone()), or an empty string
    // when there is none.
    static QString demoPhone();

    // Copies templateRoot to a fresh device root and takes it as this process's (EZX_ROOT).
    bool copyPhone(const QString &templateRoot, QString *error);
    // The bus daemon and the simulator's server on it; true once the server listens.
    bool startPlatform(QString *error);
    // The idle screen; true once it listens and draws.
    bool startIdleScreen(const QString &app, QString *error);
    // A host path in the phone's temporary folder, beside the device root.
    QString scratchPath(const QString &name) const { return m_dir.filePath(name); }
    // Stops the idle screen, the server and the bus daemon, in that order.
    void stop();

Q_SIGNALS:
    // The idle screen ended while it should run.
    void idleScreenEnded(const QString &why);

private:
    QProcessEnvironment environment() const;
    void idleFinished(int exitCode, QProcess::ExitStatus status);

    QTemporaryDir m_dir;
    QString m_root;
    QString m_bus;
    QString m_app;
    QProcess m_daemon;
    QProcess m_serve;
    QProcess m_idle;
    QByteArray m_idleErrors; // the end of what the idle screen wrote to its standard error
    bool m_stopping = false;
};

} // namespace Sim
