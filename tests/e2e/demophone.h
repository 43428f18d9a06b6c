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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <tuple>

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
        // A runtime folder of its own where the host gives none (Qt warns without one).
        if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR")))
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        // A warning says so at the start of its line, for checkWarnings().
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QLatin1String(MessagePattern));
        return env;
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

    // The copy, then the platform, then the idle screen.
    void start()
    {
        copy();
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
        checkWarnings();
    }

    ~DemoPhone() { checkWarnings(); }

    // The idle screen's and serve's warnings (and sanitizer reports) fail the running test, each
    // but those it expects here, as QTest::ignoreMessage() does for the test's own; a pattern
    // stands for any number of lines. Checked when the phone stops, at its end, and whenever a
    // test that keeps its phone calls this; each check takes the lines since the one before,
    // and forgets what was expected.
    void expectWarning(const QString &pattern) { m_expected.append(QRegularExpression(pattern)); }
    void checkWarnings()
    {
        QByteArrayList unexpected;
        for (auto [program, name, checked] : { std::tuple(&serve, "serve", &m_checked[0]),
                 std::tuple(&sorbenix, "sorbenix", &m_checked[1]) }) {
            if (!program->process.isOpen())
                continue;
            program->pump();
            // Whole lines only, while it still runs.
            const qsizetype end
                = program->running() ? program->err.lastIndexOf('\n') + 1 : program->err.size();
            if (end <= *checked)
                continue;
            const QByteArray text = program->err.mid(*checked, end - *checked);
            *checked = end;
            for (const QByteArray &line : text.split('\n')) {
                if (isWarning(line) && !expected(QString::fromUtf8(line)))
                    unexpected.append(name + QByteArray(": ") + line);
            }
        }
        m_expected.clear();
        if (!unexpected.isEmpty() && QTest::currentTestFunction())
            QTest::qFail(
                ("unexpected warnings of the programs under test:\n" + unexpected.join('\n'))
                    .constData(),
                __FILE__, __LINE__);
    }

    Program serve;
    Program sorbenix;
    // The idle screen started and the Qt platform it runs on (the other programs: offscreen).
    QString platform = QStringLiteral("offscreen");
    QString sorbenixPath = QStringLiteral(SORBENIX);

private:
    static constexpr char MessagePattern[]
        = "%{if-warning}warning: %{endif}%{if-critical}critical: %{endif}%{if-fatal}fatal: %{endif}"
          "%{if-category}%{category}: %{endif}%{message}";

    QString runtimeDir() const
    {
        const QString dir = m_root.filePath(QStringLiteral("runtime"));
        if (QDir().mkpath(dir))
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return dir;
    }
    static bool isWarning(const QByteArray &line)
    {
        return line.startsWith("warning: ") || line.startsWith("critical: ")
            || line.startsWith("fatal: ") || line.contains("runtime error:")
            || line.contains("ERROR: AddressSanitizer") || line.contains("ERROR: LeakSanitizer");
    }
    bool expected(const QString &line) const
    {
        return std::any_of(m_expected.cbegin(), m_expected.cend(),
            [&](const QRegularExpression &pattern) { return pattern.match(line).hasMatch(); });
    }

    QList<QRegularExpression> m_expected;
    qsizetype m_checked[2] = { 0, 0 };
    QTemporaryDir m_root;
};
