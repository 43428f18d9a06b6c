#pragma once
// What the end-to-end tests share: the demo phone copied to a fresh device root, "ezxphone
// serve" as the platform, "sorbenix" from the build's bin folder (so its program directory has
// the shipped files), one-shot "ezxphone" verbs, and stopping both the platform's way.
//
// The start functions fail the running test through QVERIFY; a caller that goes on after one
// checks QTest::currentTestFailed(). The target defines EZXPHONE, SORBENIX and DEMO_PHONE.

#include "filetree.h"
#include "qcopchannel.h"
#include "testprogram.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::Program;

class DemoPhone
{
public:
    static constexpr char AppChannel[] = "EZX/Application/Sorbenix";
    static constexpr int StartMs = 20000;

    // What every run needs from the host: the bus and the programs under test.
    static void checkHost()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus");
        QVERIFY(QFile::exists(QStringLiteral(EZXPHONE)));
        QVERIFY(QFile::exists(QStringLiteral(SORBENIX)));
        QVERIFY(QDir(QStringLiteral(DEMO_PHONE)).exists());
    }

    // A host path in the temporary folder, beside the phone.
    QString filePath(const QString &name) const { return m_root.filePath(name); }
    // The host path of a phone path ("/ezxlocal/...") on the copied phone.
    QString phone(const QString &path) const { return filePath(QStringLiteral("phone") + path); }

    void copy()
    {
        QVERIFY(m_root.isValid());
        // The demo's "proc" stays a link to the host's /proc.
        QVERIFY(TestSupport::copyTree(
            QStringLiteral(DEMO_PHONE), phone(QString()), TestSupport::Links::Keep));
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("EZX_ROOT"), phone(QString()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("EZX_APP_NAME"));
        if (!m_socket.isEmpty()) {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), filePath(QStringLiteral("run")));
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        }
        return env;
    }

    // The phone's window server (program), off-screen, before the platform: serve, the idle
    // screen and what they start draw on it, and screenshots show its composed screen.
    void startWindowServer(const QString &program)
    {
        QVERIFY(QDir().mkpath(filePath(QStringLiteral("run"))));
        QFile::setPermissions(filePath(QStringLiteral("run")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_socket = QStringLiteral("phone");
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        screen.process.setProcessEnvironment(env);
        screen.process.start(program, { QStringLiteral("--socket"), m_socket });
        QVERIFY(screen.process.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(
            QCopChannel::isRegistered(QStringLiteral("EZX/WindowServer")) || !screen.running(),
            StartMs);
        screen.pump();
        QVERIFY2(screen.running(), screen.err);
        platform = QStringLiteral("wayland");
    }

    // Starts a program on this phone; the caller waits for it as it needs.
    void launch(Program &program, const QString &path, const QStringList &args) const
    {
        program.process.setProcessEnvironment(environment());
        program.process.start(path, args);
    }

    void startServe()
    {
        launch(serve, QStringLiteral(EZXPHONE), { QStringLiteral("serve") });
        QVERIFY(serve.process.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(QCopChannel::isRegistered(QStringLiteral("/hardkey/bc")), StartMs);
    }

    void startSorbenix()
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        sorbenix.process.setProcessEnvironment(env);
        sorbenix.process.start(sorbenixPath, QStringList());
        QVERIFY(sorbenix.process.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(
            QCopChannel::isRegistered(QLatin1String(AppChannel)) || !sorbenix.running(), StartMs);
        sorbenix.pump();
        QVERIFY2(sorbenix.running(), sorbenix.err);
    }

    // The copy, then the window server when one is named, the platform, the idle screen.
    void start()
    {
        copy();
        if (QTest::currentTestFailed())
            return;
        if (!windowServer.isEmpty())
            startWindowServer(windowServer);
        if (QTest::currentTestFailed())
            return;
        startServe();
        if (QTest::currentTestFailed())
            return;
        startSorbenix();
    }

    // One "ezxphone" verb; its exit code, or -1 when it crashed or hung for 15 s.
    int ezxphone(
        const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        return TestSupport::runToEnd(process, QStringLiteral(EZXPHONE), args, out, err);
    }

    // "ezxphone key" for each name in turn; false as soon as one fails.
    bool keys(const QStringList &names) const
    {
        for (const QString &name : names) {
            if (ezxphone({ QStringLiteral("key"), name }) != 0)
                return false;
        }
        return true;
    }

    // The desktop as "ezxphone screenshot" saves it; a null image when that failed.
    QImage screenshot() const
    {
        const QString path = filePath(QStringLiteral("shot.png"));
        QFile::remove(path);
        QByteArray err;
        // A slow machine (an emulated ARM build) may take seconds to show its first desktop;
        // the wait stays under the 15 s a verb may take.
        const int status = ezxphone({ QStringLiteral("screenshot"), path, QStringLiteral("--wait"),
                                        QStringLiteral("12000") },
            nullptr, &err);
        if (status != 0) {
            qWarning("ezxphone screenshot: %d %s", status, err.constData());
            return QImage();
        }
        return QImage(path, "PNG");
    }

    // The platform's way to end an application: quit() on its channel, which app stop sends
    // and waits on; killed if it has not ended after 10 s.
    void stopSorbenix()
    {
        if (!sorbenix.running())
            return;
        ezxphone({ QStringLiteral("app"), QStringLiteral("stop"), QStringLiteral("Sorbenix") });
        if (!sorbenix.ended())
            sorbenix.process.kill();
    }

    void stop()
    {
        stopSorbenix();
        serve.stop();
        screen.stop();
    }

    Program serve;
    Program sorbenix;
    Program screen;
    // The window server's program, when the phone has one.
    QString windowServer;
    // The idle screen started and the Qt platform it runs on (the other programs: offscreen).
    QString platform = QStringLiteral("offscreen");
    QString sorbenixPath = QStringLiteral(SORBENIX);

private:
    QTemporaryDir m_root;
    QString m_socket;
};
