#pragma once
// A phone of its own: a copy of a phone (the demo phone unless another is given) in a run folder
// of its own (RunFolder), a D-Bus daemon of its own with a configuration written here (no
// services to start, nothing of the user's session), "ezxphone serve" and the idle screen on
// them. Each is ready when the bus names of its channels belong to it, never by the text of
// what it prints.
//
// Every program it starts runs in a process group of its own and is killed when the owner ends,
// however it ends (the kernel's parent-death signal; Linux). A run killed before it could stop
// leaves its folder, which the next private phone removes with whatever still runs on it.
// stop() ends them in order: the idle screen the platform's way (quit() on its channel), then
// serve, the window server when there is one, then the bus, each group killed after its leader. The
// folder goes with the object.
//
// What the programs print goes to files in the phone's folder, so nothing blocks on a full pipe
// and no event loop is needed to keep it: output() and errors() give what each printed so far,
// while it runs and after stop(), until the object goes; errorLines() splits the errors into
// lines, for an owner that fails on warnings it did not expect.
//
// Blocking; the starts let this thread's events run while they wait. One phone per thread; the
// kernel's signal follows the thread that started the program, so the phone ends before it.

#include "runfolder.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Sim {

class PrivatePhone : public QObject
{
    Q_OBJECT
public:
    enum class Child { Bus, Serve, IdleScreen, WindowServer };

    struct Options
    {
        QString templateRoot; // the phone copied; empty: the demo phone (demoPhone())
        QString ezxphone; // the simulator; empty: this program's folder's "ezxphone"
        QString idleScreen; // the idle screen; empty: "sorbenix" beside ezxphone
        QString appName; // the idle screen's application name; empty: Sorbenix
        QString qtPlatform; // the idle screen's QT_QPA_PLATFORM; empty: offscreen
        // The phone's window server (ezxscreen), started off-screen before serve: serve, the
        // idle screen and the programs they start draw on it (QT_QPA_PLATFORM=wayland, so
        // qtPlatform does not hold), and a screenshot shows what it composes. Empty: none.
        QString windowServer;
        // False: the owner's session bus instead of one of its own, for an owner that runs in a
        // bus of its own already and talks on it (a test under dbus-run-session).
        bool ownBus = true;
        // This process takes the phone's root and bus as its own (EZX_ROOT and
        // DBUS_SESSION_BUS_ADDRESS), before it first speaks on a bus.
        bool adopt = false;
        QString purpose; // the run folder's word; empty: "phone"
        // Set for every program after the user's Qt settings are taken out.
        QProcessEnvironment extraEnvironment;
    };

    explicit PrivatePhone(const Options &options, QObject *parent = nullptr);
    ~PrivatePhone() override;

    // The options, which a step reads when it is taken: one changed before startIdleScreen()
    // holds for the idle screen.
    Options &options() { return m_options; }

    // The demo phone that comes with this program (shippedDemoPhone()), or an empty string.
    static QString demoPhone();

    // The steps in order; start() takes them all. Each is false, with the reason in error,
    // when it fails; the programs started so far keep running until stop().
    bool copy(QString *error);
    bool startBus(QString *error);
    // Only when the options name a window server; true without one.
    bool startWindowServer(QString *error);
    bool startServe(QString *error);
    // Ready once its channels are its own and it has sent a picture of its screen on request.
    bool startIdleScreen(QString *error);
    bool start(QString *error);
    // Another program on the phone, under the same rules; it ends with stop() too (first). Its
    // output goes to files in the phone's folder, or to this process's own (Forwarded); it
    // reads no input.
    enum class Output { Files, Forwarded };
    QProcess *startProgram(
        const QString &program, const QStringList &args, Output output = Output::Files);
    void stop();

    // The device root's host folder, and the host path of a phone path ("/ezxlocal/...").
    QString root() const { return m_root; }
    QString hostPath(const QString &phonePath) const { return m_root + phonePath; }
    // A host path in the phone's folder, beside the device root.
    QString scratchPath(const QString &name) const;
    QString busAddress() const { return m_busAddress; }
    // The environment of a program on this phone: the owner's without the user's Qt settings,
    // with the phone's root and bus and the offscreen platform.
    QProcessEnvironment environment() const;
    QString ezxphone() const;

    QProcess &process(Child child);
    const QProcess &process(Child child) const;
    bool isRunning(Child child) const;
    // What the child printed on its standard output and error so far.
    QByteArray output(Child child) const;
    QByteArray errors(Child child) const;
    QStringList errorLines(Child child) const;

Q_SIGNALS:
    // The idle screen ended while it should run (only while this thread's events run).
    void idleScreenEnded(const QString &why);

private Q_SLOTS:
    // A QCop message on the phone's bus to a channel this phone listens on.
    void qcopMessage(const QString &channel, const QString &message, const QByteArray &data);

private:
    void launch(QProcess &process, const QString &name, const QString &program,
        const QStringList &args, const QProcessEnvironment &env, Output output = Output::Files);
    bool ownedBy(const QStringList &channels, const QProcess &process) const;
    bool waitUntil(const std::function<bool()> &done, int ms) const;
    QString failure(const QString &what, Child child) const;
    void end(QProcess &process, int graceMs);
    QDBusConnection connection() const;
    QByteArray printed(Child child, bool errors) const;
    void idleFinished(int exitCode, QProcess::ExitStatus status);

    Options m_options;
    QString m_idleScreen;
    QString m_app;
    std::unique_ptr<RunFolder> m_folder;
    QString m_root;
    QString m_busAddress;
    QString m_connectionName;
    QProcess m_bus;
    QProcess m_serve;
    QProcess m_idle;
    QProcess m_screen;
    QString m_screenSocket; // the window server's socket, once it serves
    std::vector<std::unique_ptr<QProcess>> m_programs;
    QString m_screenReply;
    bool m_screenAnswered = false;
    bool m_stopping = false;
};

} // namespace Sim
