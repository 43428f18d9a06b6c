// Recording a session of the demo phone and replaying it: the replay of a recording says the
// same, a desktop with one shortcut bound elsewhere shows exactly that message, the timing
// counts at speed 1 and not when as fast as possible, and a bad session file is named by its
// first bad line.

#include "demophone.h"
#include "sessionfiles.h"
#include "testmain.h"

#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

// These ids stand both in the configuration, as the values of its Exec keys, and in launch
// messages behind "uuid:". Replacing one id by another in a profile or configuration therefore
// changes which id the launch message carries.
constexpr char ContactsId[] = "{af7e4016-5df9-4e25-832a-5519ef607553}";
constexpr char CalendarId[] = "{3f20b4f5-cebc-4f6f-b131-c96f89cf6b3d}";
constexpr char RecentCallsId[] = "{ce59717d-fb23-4b7c-8800-25ce613f4042}";
// Generous for a sanitizer build on a busy machine; the edited rows are seconds off.
const QString Tolerance = QStringLiteral("2000");

// The session with the time of its idle screen's launch moved on by seconds.
QByteArray launchLater(QByteArray session, int seconds)
{
    // Splitting and joining at the same character keeps a final newline: it leaves an empty last
    // element, which join() puts back.
    QList<QByteArray> lines = session.split('\n');
    for (QByteArray &line : lines) {
        if (!line.contains(" out /AM/Launcher launchApp"))
            continue;
        // The time is the text before the first space, and mid(space) keeps that space. With
        // seconds = 10, "1.250 out /AM/Launcher launchApp ..." becomes "11.250 out /AM/Launcher
        // launchApp ...".
        const qsizetype space = line.indexOf(' ');
        const double at = line.left(space).toDouble() + seconds;
        line = QByteArray::number(at, 'f', 3) + line.mid(space);
    }
    return lines.join('\n');
}

} // namespace

// Records the messages of a running demo phone with "ezxphone record" and checks what a replay
// says of such a file. The recording tests build their own phone in m_phone; the others replay the
// shipped launch.rec or an edited copy of it. The checks read the replay's exit status: 0 for no
// difference, 1 for differences, 2 for a session or root that is refused. cleanup() runs after
// each test and each data row, also when a check has failed halfway.
class TestE2eReplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void recordThenReplay();
    void setupOfTheRecordingPhoneReplaysClean();
    void restartedForTheRecording();
    void changedShortcutIsTheOneDifference();
    void timing_data();
    void timing();
    void badSessionFile_data();
    void badSessionFile();
    void rootIsAPhonesFolder_data();
    void rootIsAPhonesFolder();

private:
    // Records a session on the running phone while the keys are pressed, until the last line
    // is in; its text, and what the recorder said in *said.
    QByteArray record(const QString &path, const QStringList &keys, const QByteArray &last,
        const QStringList &options = {}, QByteArray *said = nullptr);

    // Lives as long as the test object, so files written here outlast the phone of a single test.
    // The rows of a data-driven test reuse one file name in it.
    QTemporaryDir m_dir;
    // Null in the tests that only replay a file, which is why cleanup() checks it.
    std::unique_ptr<DemoPhone> m_phone;
    // The recorder of recordThenReplay(), a member so that cleanup() can stop it when a check
    // returns early. record() has a local one instead.
    Program m_recorder;
};

void TestE2eReplay::initTestCase()
{
    DemoPhone::checkHost();
    QVERIFY(m_dir.isValid());
    // Four tests build on this session. When a check fails here, Qt Test skips the test functions,
    // so a missing file shows once and not as a row of odd failures.
    QVERIFY(!sessionText(QStringLiteral("launch.rec")).isEmpty());
}

void TestE2eReplay::cleanup()
{
    // The recorder goes before the phone it listens to.
    m_recorder.stop();
    if (m_phone)
        m_phone->stop();
    m_phone.reset();
}

// Takes one session by hand, step by step, because it also mixes in a call and a popup, which
// record() with its list of keys does not. The finished file is then checked for its header and
// messages and replayed twice.
void TestE2eReplay::recordThenReplay()
{
    m_phone = std::make_unique<DemoPhone>();
    DemoPhone &phone = *m_phone;
    Program &recorder = m_recorder;
    phone.start();
    if (QTest::currentTestFailed())
        return;
    // The clock is set before the recorder starts, so the session has to carry it in its header as
    // "clock frozen 2026-04-03 09:30:00".
    QCOMPARE(phone.ezxphone({ QStringLiteral("clock"), QStringLiteral("set"),
                 QStringLiteral("2026-04-03 09:30:00") }),
        0);
    const QString path = phone.filePath(QStringLiteral("session.rec"));
    phone.launch(recorder, QStringLiteral(EZXPHONE), { QStringLiteral("record"), path });
    QVERIFY(recorder.process.waitForStarted(5000));
    // Keys pressed before the recorder listens would be missing from the session. The wait also
    // ends when the recorder exits, so the next check fails at once with its error text instead of
    // after ten seconds.
    QVERIFY(QTest::qWaitFor(
        [&] {
            recorder.pump();
            return recorder.err.contains("recording to") || !recorder.running();
        },
        10000));
    QVERIFY2(recorder.running(), recorder.err);

    // The second slot launched, a call started, a missed call's popup closed.
    for (const char *key : { "RIGHT", "RIGHT", "RETURN" })
        QCOMPARE(phone.ezxphone({ QStringLiteral("key"), QLatin1String(key) }), 0);
    QCOMPARE(phone.ezxphone({ QStringLiteral("call"), QStringLiteral("start") }), 0);
    // The desktop as it stays, before the popup.
    QImage desktop = phone.screenshot();
    // Takes screenshots until two in a row are equal; desktop is then the last one. The wait for
    // the popup below compares with it, and a desktop still being redrawn after the call started
    // would pass for the popup.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QImage again = phone.screenshot();
            const bool settled = !again.isNull() && again == desktop;
            desktop = again;
            return settled;
        },
        10000));
    QCOMPARE(phone.ezxphone(
                 { QStringLiteral("notify"), QStringLiteral("add"), QStringLiteral("calls") }),
        0);
    // The phone's server has to print the added item before the screen is watched for the popup.
    QVERIFY(!phone.serve.lineWith({ "addItem(int,...)" }).isEmpty());
    // F2 closes the popup once it is open (the replay leaves the screenshot requests out).
    QVERIFY(QTest::qWaitFor([&] { return phone.screenshot() != desktop; }, 10000));
    QCOMPARE(phone.ezxphone({ QStringLiteral("key"), QStringLiteral("F2") }), 0);
    QVERIFY2(
        !phone.serve.lineWith({ "removeItem(int,int)", "int:3 int:3" }).isEmpty(), phone.serve.out);

    // Each line is in the file once written, while the recording goes on.
    QByteArray written;
    // Opens and reads the file afresh at each try, and a file that cannot be opened yet counts as
    // empty. The newline in the expected text keeps a half-written line from matching.
    QVERIFY(QTest::qWaitFor(
        [&] {
            QFile file(path);
            written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            return written.contains("out UNS/Server removeItem(int,int) int:3 int:3\n");
        },
        10000));
    QVERIFY(written.endsWith('\n'));
    ::kill(pid_t(recorder.process.processId()), SIGINT);
    // SIGINT is the regular end of a recording: the recorder is to exit with 0 and to report the
    // messages recorded. pump() comes after the end so that this last report is in err.
    QVERIFY(recorder.ended());
    recorder.pump();
    QCOMPARE(recorder.process.exitCode(), 0);
    QVERIFY2(recorder.err.contains("messages recorded"), recorder.err);
    phone.stop();

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray session = file.readAll();
    QFile::remove("/tmp/x/rec.rec");
    // Looks for header lines, keys received, messages sent and the call's state, in no particular
    // order. The addItem entry has no newline, so whatever arguments follow its first one are
    // accepted.
    for (const QByteArray &line : { QByteArray("clock frozen 2026-04-03 09:30:00\n"),
             QByteArray("in EZX/Platform/Sorbenix key(int,int,int) int:4116 int:1 int:0\n"),
             QByteArray("out /AM/Launcher launchApp uuid:") + ContactsId + '\n',
             QByteArray("state InCall 1\n"), QByteArray("in UNS/Server addItem(int,...) int:0"),
             QByteArray("out UNS/Server removeItem(int,int) int:0 int:0\n") })
        QVERIFY2(session.contains(line), line + "\n" + session);

    // The same recording has to pass both ways: with its times ignored, and at the recorded pace
    // within the tolerance.
    for (const QStringList &speed : { QStringList { QStringLiteral("--as-fast-as-possible") },
             QStringList { QStringLiteral("--tolerance"), Tolerance } }) {
        const ReplayRun run = replay(QStringList { path } + speed);
        QVERIFY2(run.status == 0, run.out + run.err);
        QVERIFY2(run.out.startsWith("no difference"), run.out);
    }
}

// Needs m_phone running. After a failed check it still returns what the file holds, so callers
// look at QTest::currentTestFailed() before using the result. The text in last should end with a
// newline, or half a line could end the recording.
QByteArray TestE2eReplay::record(const QString &path, const QStringList &keys,
    const QByteArray &last, const QStringList &options, QByteArray *said)
{
    DemoPhone &phone = *m_phone;
    // A recorder of its own: what an earlier one printed must not count.
    Program recorder;
    phone.launch(recorder, QStringLiteral(EZXPHONE),
        QStringList { QStringLiteral("record"), path } + options);
    // QVERIFY leaves its function with a plain return, which a function returning QByteArray
    // cannot compile. Inside this lambda, which returns nothing, a failed check leaves the lambda
    // alone, and the stop() below still runs.
    [&] {
        QVERIFY(recorder.process.waitForStarted(5000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                recorder.pump();
                return recorder.err.contains("recording to") || !recorder.running();
            },
            20000));
        QVERIFY2(recorder.running(), recorder.err);
        QVERIFY(phone.keys(keys));
        // The expected line in the file is the sign that the keys have had their effect;
        // interrupting the recorder earlier would cut the session off before it.
        QVERIFY(QTest::qWaitFor(
            [&] {
                QFile file(path);
                return file.open(QIODevice::ReadOnly) && file.readAll().contains(last);
            },
            10000));
        ::kill(pid_t(recorder.process.processId()), SIGINT);
        QVERIFY(recorder.ended());
        recorder.pump();
        QCOMPARE(recorder.process.exitCode(), 0);
    }();
    // Ends a recorder that a failed check above left running.
    recorder.stop();
    if (said)
        *said = recorder.err;
    // Read after the recorder has ended, so what it writes last is included.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Checks that a recording carries the setup of its phone: the shortcuts are changed before the
// recording, and the replay must still launch the same program on a phone that was never set up
// so.
void TestE2eReplay::setupOfTheRecordingPhoneReplaysClean()
{
    m_phone = std::make_unique<DemoPhone>();
    DemoPhone &phone = *m_phone;
    phone.start();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(phone.ezxphone({ QStringLiteral("clock"), QStringLiteral("set"),
                 QStringLiteral("2026-04-03 09:30:00") }),
        0);
    // Before the recording the user launched from the second slot, which the idle screen
    // remembers, and put the calendar on the third slot and a picture as the wallpaper.
    QVERIFY(
        phone.keys({ QStringLiteral("RIGHT"), QStringLiteral("RIGHT"), QStringLiteral("RETURN") }));
    // The profile is saved after the launch has been seen, so that it is taken from an idle screen
    // that has already launched from its second slot.
    QTRY_VERIFY(!phone.serve.lineWith({ "launchApp", ContactsId }).isEmpty());
    const QString saved = phone.filePath(QStringLiteral("mine.profile"));
    QCOMPARE(phone.ezxphone({ QStringLiteral("profile"), QStringLiteral("save"), saved }), 0);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray profile = file.readAll();
    file.close();
    // replace() does nothing when its text is missing, and the test would then record an unchanged
    // third slot. This check makes that case fail here.
    QVERIFY(profile.contains(QByteArray("Exec3 = ") + RecentCallsId));
    // The id and the program's name belong to the same slot and change together.
    profile.replace(QByteArray("Exec3 = ") + RecentCallsId, QByteArray("Exec3 = ") + CalendarId)
        .replace("Program3 = Recent Calls", "Program3 = Calendar")
        .replace(
            "Walltype = Default\n", "Walltype = Wallchanger\nWall = /mmc/mmca1/Images/Dunes.png\n")
        .replace("Wallpath = /mmc/mmca1/Images\n", "Wallpath = No\n");
    QVERIFY(!writeSession(m_dir, QStringLiteral("mine.profile"), profile).isEmpty());
    // Taken before the restore, to tell when the new setup is on the screen. A recording started
    // earlier could catch the old one.
    const QImage before = phone.screenshot();
    QCOMPARE(phone.ezxphone({ QStringLiteral("profile"), QStringLiteral("restore"),
                 m_dir.filePath(QStringLiteral("mine.profile")) }),
        0);
    // The running idle screen follows the restore.
    QTRY_VERIFY_WITH_TIMEOUT(phone.screenshot() != before, 10000);

    const QString path = phone.filePath(QStringLiteral("setup.rec"));
    // Two RIGHT and RETURN launched the second slot above; a third RIGHT reaches the third slot,
    // which the restored profile binds to the calendar. The recording therefore ends at a launch
    // with CalendarId.
    const QByteArray session = record(path,
        { QStringLiteral("RIGHT"), QStringLiteral("RIGHT"), QStringLiteral("RIGHT"),
            QStringLiteral("RETURN") },
        QByteArray("out /AM/Launcher launchApp uuid:") + CalendarId + '\n');
    if (QTest::currentTestFailed())
        return;
    phone.stop();
    // The header says how the idle screen is to start, here "reset" and with --restart
    // "restarted", and holds the changed shortcut as a profile line.
    QVERIFY2(session.contains("\nstart reset\n"), session);
    QVERIFY2(session.contains(QByteArray("\nprofile \"Exec3 = ") + CalendarId + "\"\n"), session);

    // Clean on the demo phone and on a copy of the phone that recorded it.
    for (const QStringList &where :
        { QStringList(), QStringList { QStringLiteral("--root"), phone.phone(QString()) } }) {
        const ReplayRun run
            = replay(QStringList { path, QStringLiteral("--as-fast-as-possible") } + where);
        QVERIFY2(run.status == 0, run.out + run.err);
        QVERIFY2(run.out.startsWith("no difference"), run.out);
    }

    // With the third slot back to the recent calls, that launch is the one difference, named.
    QByteArray changed = session;
    // Edits the profile line in the header and leaves the recorded launch alone. The replay then
    // sets the third slot to the recent calls while the session still expects the calendar.
    changed.replace(QByteArray("profile \"Exec3 = ") + CalendarId,
        QByteArray("profile \"Exec3 = ") + RecentCallsId);
    const ReplayRun run = replay({ writeSession(m_dir, QStringLiteral("changed.rec"), changed),
        QStringLiteral("--as-fast-as-possible") });
    QVERIFY2(run.status == 1, run.out + run.err);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    // One line for the difference and one for the summary.
    QCOMPARE(lines.size(), 2);
    // The line number comes from the unchanged session, which is right for the changed one too:
    // the replacement stays within its line. The recorded value stands before "became", the
    // replayed one after it.
    const QByteArray expected = QByteArray(" changed (line ")
        + QByteArray::number(lineOf(session, "out /AM/Launcher"))
        + "): /AM/Launcher launchApp uuid:" + CalendarId
        + " (Calendar) became uuid:" + RecentCallsId + " (Recent Calls)";
    QVERIFY2(lines.at(0).endsWith(expected), lines.at(0));
}

// Checks that --restart puts the idle screen back to its start before recording, so that what was
// selected earlier does not shift the keys that follow.
void TestE2eReplay::restartedForTheRecording()
{
    m_phone = std::make_unique<DemoPhone>();
    DemoPhone &phone = *m_phone;
    phone.start();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(phone.ezxphone({ QStringLiteral("clock"), QStringLiteral("set"),
                 QStringLiteral("2026-04-03 09:30:00") }),
        0);
    // Moves the selection without launching. The recording presses RIGHT twice again and expects
    // the second slot's contacts, as from a fresh screen; if the first two presses still counted,
    // there would be four.
    QVERIFY(phone.keys({ QStringLiteral("RIGHT"), QStringLiteral("RIGHT") }));
    const QString path = phone.filePath(QStringLiteral("restarted.rec"));
    QByteArray said;
    const QByteArray session = record(path,
        { QStringLiteral("RIGHT"), QStringLiteral("RIGHT"), QStringLiteral("RETURN") },
        QByteArray("out /AM/Launcher launchApp uuid:") + ContactsId + '\n',
        { QStringLiteral("--restart") }, &said);
    // The same process started again: whoever waits for it, as ./run does, goes on waiting.
    QVERIFY(phone.sorbenix.running());
    QVERIFY2(said.contains("restarted Sorbenix"), said);
    QVERIFY2(session.contains("\nstart restarted\n"), session);
    phone.stop();
    const ReplayRun run = replay({ path, QStringLiteral("--as-fast-as-possible") });
    QVERIFY2(run.status == 0, run.out + run.err);
}

void TestE2eReplay::changedShortcutIsTheOneDifference()
{
    // The demo phone with its second shortcut bound to the calendar instead of the contacts.
    const QString root = m_dir.filePath(QStringLiteral("changed"));
    // A copy in m_dir, so the shipped demo phone keeps its own setup.
    QVERIFY(TestSupport::copyTree(QStringLiteral(DEMO_PHONE), root, TestSupport::Links::Keep));
    QFile backup(QFileInfo(QStringLiteral(SORBENIX)).absolutePath()
        + QStringLiteral("/ezxsorbenixbackup.cfg"));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QByteArray config = backup.readAll();
    // Without this text replace() would change nothing, and the replay would find no difference
    // for the wrong reason.
    QVERIFY(config.contains(QByteArray("Exec2 = ") + ContactsId));
    config.replace(QByteArray("Exec2 = ") + ContactsId, QByteArray("Exec2 = ") + CalendarId);
    const QString setup = root + QStringLiteral("/ezxlocal/download/appwrite/setup");
    QVERIFY(QDir().mkpath(setup));
    QFile cfg(setup + QStringLiteral("/ezx_sorbenix.cfg"));
    QVERIFY(cfg.open(QIODevice::WriteOnly));
    // The file is written and closed before the replay starts, so that the replay's copy of the
    // phone has the complete configuration and not a part still in the buffer.
    QCOMPARE(cfg.write(config), config.size());
    cfg.close();

    const QByteArray session = sessionText(QStringLiteral("launch.rec"));
    // The keys in launch.rec open the second slot, so this root answers with the calendar where
    // the session has the contacts.
    const ReplayRun run = replay({ sessionPath(QStringLiteral("launch.rec")),
        QStringLiteral("--root"), root, QStringLiteral("--as-fast-as-possible") });
    QVERIFY2(run.status == 1, run.out + run.err);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    const QByteArray expected = QByteArray(" changed (line ")
        + QByteArray::number(lineOf(session, "out /AM/Launcher"))
        + "): /AM/Launcher launchApp uuid:" + ContactsId + " (Contacts) became uuid:" + CalendarId
        + " (Calendar)";
    QVERIFY2(lines.at(0).endsWith(expected), lines.at(0));
    QCOMPARE(
        lines.at(1), QByteArray("1 difference from the 1 recorded message of the idle screen"));
}

void TestE2eReplay::timing_data()
{
    QTest::addColumn<QByteArray>("session");
    QTest::addColumn<QStringList>("speed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("said");

    const QByteArray recorded = sessionText(QStringLiteral("launch.rec"));
    // Moves the recorded launch 10 s later while the keys keep their times. The idle screen still
    // answers promptly, so at speed 1 its message comes early by far more than the tolerance.
    const QByteArray later = launchLater(recorded, 10);
    QTest::newRow("as recorded, at speed 1")
        << recorded << QStringList { QStringLiteral("--tolerance"), Tolerance } << 0
        << QByteArray("no difference: the idle screen said the 1 recorded message in the same "
                      "order and in time");
    QTest::newRow("answer recorded 10 s later, at speed 1")
        << later << QStringList { QStringLiteral("--tolerance"), Tolerance } << 1
        << QByteArray(" early (line ") + QByteArray::number(lineOf(later, " out "))
            + "): /AM/Launcher launchApp";
    // The same edited session as in the row before, now clean: as fast as possible, order and
    // content are compared but not the times.
    QTest::newRow("answer recorded 10 s later, as fast as possible")
        << later << QStringList { QStringLiteral("--as-fast-as-possible") } << 0
        << QByteArray("no difference");
}

void TestE2eReplay::timing()
{
    QFETCH(QByteArray, session);
    QFETCH(QStringList, speed);
    QFETCH(int, status);
    QFETCH(QByteArray, said);
    const QString path = writeSession(m_dir, QStringLiteral("timing.rec"), session);
    QVERIFY(!path.isEmpty());
    const ReplayRun run = replay(QStringList { path } + speed);
    QVERIFY2(run.status == status, run.out + run.err);
    QVERIFY2(run.out.contains(said), run.out);
}

// Each row damages the good session in one place and names the line the complaint must point to.
// Line numbers count from 1, as the indexes below show by taking one off.
void TestE2eReplay::badSessionFile_data()
{
    QTest::addColumn<QByteArray>("session");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("said");

    const QByteArray good = sessionText(QStringLiteral("launch.rec"));
    const QList<QByteArray> lines = good.split('\n');
    const int first = lineOf(good, " in ");
    const int launch = lineOf(good, " out ");
    const QByteArray number = QByteArray::number(launch);

    // Cutting ten bytes takes the final newline and the end of the last line. The expected number
    // is the launch's, so this row relies on the launch being the last line of launch.rec.
    QTest::newRow("truncated") << good.left(good.size() - 10) << 2
                               << ": line " + number + ": the line is cut short";
    QList<QByteArray> swapped = lines;
    swapped.swapItemsAt(first - 1, launch - 1);
    QTest::newRow("reordered") << swapped.join('\n') << 2
                               << ": line " + QByteArray::number(first + 1) + ": its time";
    QTest::newRow("hand-edited data")
        << QByteArray(good).replace("int:4116 int:1", "int:RIGHT int:1") << 2
        << ": line " + QByteArray::number(first) + ": 'int:RIGHT': not a 32-bit integer";
    QTest::newRow("hand-edited header")
        << QByteArray(good).replace("clock frozen", "clock stopped") << 2
        << ": line " + QByteArray::number(lineOf(good, "clock "))
            + ": the clock is frozen, running or real";
    // Refused before a line of it is built: the replay's memory stays near the file's size.
    QByteArray longSession = good;
    // A million comment lines of four bytes, about 4 MB. They are harmless in themselves, so it is
    // their number that is refused, at the first line past the limit of 100000.
    for (int i = 0; i < 1000000; ++i)
        longSession += "# x\n";
    QTest::newRow("1 000 000 short lines")
        << longSession << 2 << QByteArray(": line 100001: more than 100000 lines");
    // A session of another version is replayed all the same: status 0, with a remark on the error
    // output.
    QTest::newRow("another version") << QByteArray(good).replace("version 0.1\n",
        "version 0.0\n") << 0 << QByteArray("was recorded by version 0.0; this is version 0.1");
}

void TestE2eReplay::badSessionFile()
{
    QFETCH(QByteArray, session);
    QFETCH(int, status);
    QFETCH(QByteArray, said);
    const QString path = writeSession(m_dir, QStringLiteral("edited.rec"), session);
    QVERIFY(!path.isEmpty());
    const ReplayRun run = replay({ path, QStringLiteral("--as-fast-as-possible") });
    QVERIFY2(run.status == status, run.out + run.err);
    QVERIFY2(run.err.contains(said), run.err);
    // A refusal has to name the file as well as the line. The row that is replayed with status 0
    // is exempt.
    QVERIFY2(run.err.contains(path.toUtf8()) || status == 0, run.err);
    // A refused session must not print anything that reads like a result.
    if (status == 2)
        QVERIFY2(run.out.isEmpty(), run.out);
}

void TestE2eReplay::rootIsAPhonesFolder_data()
{
    QTest::addColumn<QString>("root");
    // A replay copies its phone first: the host's root would be copied whole, /proc and all.
    QTest::newRow("the host's root") << "/";
    // This row and the next reach the root by a path that is not "/", so comparing the text of the
    // argument would not be enough.
    QTest::newRow("the host's root by another name") << "/tmp/..";
    QTest::newRow("a link to the host's root") << "LINK";
}

void TestE2eReplay::rootIsAPhonesFolder()
{
    QFETCH(QString, root);
    // LINK is a mark, not a path: the link is made here, inside m_dir. An old one is removed first
    // because QFile::link() fails when the name is taken; removing a link leaves its target alone.
    if (root == QLatin1String("LINK")) {
        root = m_dir.filePath(QStringLiteral("host"));
        QFile::remove(root);
        QVERIFY(QFile::link(QStringLiteral("/"), root));
    }
    // An intact session, so that status 2 can come from the root alone; the message checked below
    // confirms it.
    const QString path = writeSession(
        m_dir, QStringLiteral("root.rec"), sessionText(QStringLiteral("launch.rec")));
    const ReplayRun run = replay({ path, QStringLiteral("--root"), root });
    QVERIFY2(run.status == 2, run.out + run.err);
    QVERIFY2(run.err.contains("--root: ") && run.err.contains("the host's own root"), run.err);
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eReplay)

#include "tst_e2e_replay.moc"
