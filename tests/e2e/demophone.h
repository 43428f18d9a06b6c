#pragma once
// What the end-to-end tests share: a private phone (Sim::PrivatePhone) on the test's own bus
// (ctest runs each test in a bus of its own, and the test talks on it): the demo phone copied
// to a fresh device root, "ezxphone serve" as the platform, "sorbenix" from the build's bin
// folder (so its program directory has the shipped files), one-shot "ezxphone" verbs, and
// stopping both the platform's way.
//
// The start functions fail the running test through QVERIFY; a caller that goes on after one
// checks QTest::currentTestFailed(). The target defines EZXPHONE, SORBENIX and DEMO_PHONE.

#include "filetree.h"
#include "privatephone.h"
#include "qcopchannel.h"
#include "testprogram.h"

#include <QByteArrayList>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <tuple>

using TestSupport::Program;

// A program of the phone as the tests read it: its process and what it printed so far.
class PhoneProgram
{
public:
    PhoneProgram(Sim::PrivatePhone &phone, Sim::PrivatePhone::Child child)
        : process(phone.process(child))
        , m_phone(phone)
        , m_child(child)
    {
    }

    void pump()
    {
        out = m_phone.output(m_child);
        err = m_phone.errors(m_child);
    }
    bool running() const { return process.state() == QProcess::Running; }
    // Waits up to 10 s for a printed line ending in the given text.
    bool printed(const QByteArray &line)
    {
        return QTest::qWaitFor([&] { return pump(), out.contains(line + '\n'); }, WaitMs);
    }
    bool printedError(const QByteArray &text)
    {
        return QTest::qWaitFor([&] { return pump(), err.contains(text); }, WaitMs);
    }
    // The first printed line holding every one of the parts, waiting up to 10 s for it.
    QByteArray lineWith(const QByteArrayList &parts)
    {
        QByteArray found;
        const auto seen = [&] {
            pump();
            for (const QByteArray &line : out.split('\n')) {
                if (std::all_of(parts.begin(), parts.end(),
                        [&](const QByteArray &part) { return line.contains(part); }))
                    return found = line, true;
            }
            return false;
        };
        return QTest::qWaitFor(seen, WaitMs) ? found : QByteArray();
    }
    bool ended()
    {
        return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, WaitMs);
    }
    void stop()
    {
        if (!running())
            return;
        process.terminate();
        if (!ended())
            process.kill();
    }

    QProcess &process;
    QByteArray out;
    QByteArray err;

private:
    static constexpr int WaitMs = 10000;
    Sim::PrivatePhone &m_phone;
    Sim::PrivatePhone::Child m_child;
};

class DemoPhone
{
public:
    static constexpr char AppChannel[] = "EZX/Application/Sorbenix";
    static constexpr int StartMs = 20000;

    DemoPhone()
        : m_phone(options())
    {
    }

    // What every run needs from the host: the bus and the programs under test.
    static void checkHost()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus");
        QVERIFY(QFile::exists(QStringLiteral(EZXPHONE)));
        QVERIFY(QFile::exists(QStringLiteral(SORBENIX)));
        QVERIFY(QDir(QStringLiteral(DEMO_PHONE)).exists());
    }

    // A host path in the phone's folder, beside the device root (once copied).
    QString filePath(const QString &name) const { return m_phone.scratchPath(name); }
    // The host path of a phone path ("/ezxlocal/...") on the copied phone.
    QString phone(const QString &path) const { return m_phone.hostPath(path); }

    void copy()
    {
        QString error;
        QVERIFY2(m_phone.copy(&error), qPrintable(error));
    }

    QProcessEnvironment environment() const { return m_phone.environment(); }

    // Starts a program on this phone; the caller waits for it as it needs.
    void launch(Program &program, const QString &path, const QStringList &args) const
    {
        program.process.setProcessEnvironment(environment());
        program.process.start(path, args);
    }

    void startServe()
    {
        m_phone.options().extraEnvironment = ownEnvironment();
        QString error;
        // The window server, when the options name one, comes first: serve draws on it.
        QVERIFY2(m_phone.startBus(&error) && m_phone.startWindowServer(&error)
                && m_phone.startServe(&error),
            qPrintable(error));
    }

    void startSorbenix()
    {
        Sim::PrivatePhone::Options &options = m_phone.options();
        options.idleScreen = sorbenixPath;
        options.qtPlatform = platform;
        options.extraEnvironment = ownEnvironment();
        QString error;
        QVERIFY2(m_phone.startIdleScreen(&error), qPrintable(error));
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
                                        QString::number(TestSupport::scaledMs(12000)) },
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

    // The idle screen, serve and everything they started, in that order.
    void stop()
    {
        stopSorbenix();
        m_phone.stop();
        checkWarnings();
    }

    ~DemoPhone() { checkWarnings(); }

    // The idle screen's and serve's warnings and sanitizer reports (not the leaks at their end,
    // which runs on VNC and Wayland show) fail the running test, each but those it expects here, as
    // QTest::ignoreMessage() does for the test's own; a pattern stands for any number of lines.
    // Checked when the phone stops, at its end, and whenever a test that keeps its phone calls
    // this; each check takes the lines since the one before, and forgets what was expected.
    void expectWarning(const QString &pattern) { m_expected.append(QRegularExpression(pattern)); }
    void checkWarnings()
    {
        QByteArrayList unexpected;
        for (auto [program, name, checked] : { std::tuple(&serve, "serve", &m_checked[0]),
                 std::tuple(&sorbenix, "sorbenix", &m_checked[1]) }) {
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

    Sim::PrivatePhone &privatePhone() { return m_phone; }

private:
    static Sim::PrivatePhone::Options options()
    {
        Sim::PrivatePhone::Options options;
        options.templateRoot = QStringLiteral(DEMO_PHONE);
        options.ezxphone = QStringLiteral(EZXPHONE);
        options.ownBus = false;
        options.purpose = QStringLiteral("test");
        return options;
    }

    // What the phone's programs get besides the private phone's own: a test's trace lines,
    // asked for in its own environment, a runtime folder where the host gives none (Qt warns
    // without one), and warnings that say so at the start of their lines, for checkWarnings().
    QProcessEnvironment ownEnvironment() const
    {
        QProcessEnvironment env;
        if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
            env.insert(
                QStringLiteral("QT_LOGGING_RULES"), qEnvironmentVariable("QT_LOGGING_RULES"));
        if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
            // The folder a window server of the phone has its socket in, if it has one.
            const QString dir = filePath(QStringLiteral("run"));
            if (QDir().mkpath(dir))
                QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
        }
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
            QStringLiteral(
                "%{if-warning}warning: %{endif}%{if-critical}critical: %{endif}"
                "%{if-fatal}fatal: %{endif}%{if-category}%{category}: %{endif}%{message}"));
        return env;
    }
    static bool isWarning(const QByteArray &line)
    {
        return line.startsWith("warning: ") || line.startsWith("critical: ")
            || line.startsWith("fatal: ") || line.contains("runtime error:")
            || line.contains("ERROR: AddressSanitizer");
    }
    bool expected(const QString &line) const
    {
        return std::any_of(m_expected.cbegin(), m_expected.cend(),
            [&](const QRegularExpression &pattern) { return pattern.match(line).hasMatch(); });
    }

    Sim::PrivatePhone m_phone;
    QList<QRegularExpression> m_expected;
    qsizetype m_checked[2] = { 0, 0 };

public:
    PhoneProgram serve { m_phone, Sim::PrivatePhone::Child::Serve };
    PhoneProgram sorbenix { m_phone, Sim::PrivatePhone::Child::IdleScreen };
    // The idle screen started and the Qt platform it runs on (the other programs: offscreen).
    QString platform = QStringLiteral("offscreen");
    QString sorbenixPath = QStringLiteral(SORBENIX);
};
