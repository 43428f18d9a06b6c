// Stale pixels: one idle screen runs through a row of changes, and after each one it shows, pixel
// for pixel, what an idle screen started afresh on a copy of its phone shows. A desktop that
// repaints less than it should keeps an old pixel somewhere; a fresh one paints everything.
// Both run from one program directory of their own (a link to the binary beside a copy of its
// files), so the skin edited here is nobody else's. The clock runs over an hour, then stays
// frozen, and the notes are off (their rotation depends on how long a desktop has run).

#include "demophone.h"
#include "pixeldifference.h"
#include "testmain.h"

#include "zconfig.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

namespace {

constexpr char Config[] = "/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg";
constexpr char SystemConfig[] = "/ezxlocal/download/appwrite/setup/ezx_system.cfg";
// A change shows within a clock tick or two (5 s each) at most.
constexpr int SettleMs = 15000;

// An idle screen started afresh on a copy of another phone's folder, a private phone with a bus
// of its own, so that it runs beside the other one.
class FreshPhone
{
public:
    // With the player too when the other phone has it running.
    FreshPhone(const QString &from, const QString &program, bool player)
        : m_phone(options(from, program))
    {
        QString error;
        QVERIFY2(m_phone.start(&error), qPrintable(error));
        if (player)
            QVERIFY(m_phone.startProgram(
                QStringLiteral(EZXPHONE), { QStringLiteral("player"), QStringLiteral("start") }));
    }
    ~FreshPhone() { m_phone.stop(); }

    // What it shows; a null image and why, when it cannot say.
    QImage screenshot(QByteArray *why = nullptr) const
    {
        const QString path = m_phone.scratchPath(QStringLiteral("shot.png"));
        QFile::remove(path);
        QProcess process;
        process.setProcessEnvironment(m_phone.environment());
        QByteArray err;
        const int status = TestSupport::runToEnd(process, QStringLiteral(EZXPHONE),
            { QStringLiteral("screenshot"), path, QStringLiteral("--wait"),
                QStringLiteral("12000") },
            nullptr, &err);
        if (why)
            *why = err;
        return status == 0 ? QImage(path, "PNG") : QImage();
    }

private:
    static Sim::PrivatePhone::Options options(const QString &from, const QString &program)
    {
        Sim::PrivatePhone::Options options;
        options.templateRoot = from;
        options.ezxphone = QStringLiteral(EZXPHONE);
        options.idleScreen = program;
        options.purpose = QStringLiteral("fresh");
        return options;
    }

    Sim::PrivatePhone m_phone;
};

} // namespace

class TestE2eStalePixels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void changeShowsAsAfresh_data();
    void changeShowsAsAfresh();

private:
    void config(const QString &file, const QString &group, const QString &key, const QVariant &v)
    {
        ZConfig settings(m_phone->phone(file));
        QVERIFY(settings.writeEntry(group, key, v.toString()));
    }
    void edit(const QString &path, const QByteArray &from, const QByteArray &to)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        QVERIFY2(text.contains(from), from.constData());
        text.replace(from, to);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(text), text.size());
    }
    int ezxphone(const QStringList &args) { return m_phone->ezxphone(args); }

    std::unique_ptr<DemoPhone> m_phone;
    QTemporaryDir m_program;
    Program m_player;
    QImage m_before; // the running desktop before the row's change
};

void TestE2eStalePixels::initTestCase()
{
    DemoPhone::checkHost();
    QVERIFY(m_program.isValid());
    const QString bin = QFileInfo(QStringLiteral(SORBENIX)).absolutePath();
    for (const char *folder : { "languages", "screen", "base" })
        QVERIFY(TestSupport::copyTree(bin + QLatin1Char('/') + QLatin1String(folder),
            m_program.filePath(QLatin1String(folder)), TestSupport::Links::Keep));
    for (const char *file : { "hhand.png", "mhand.png", "null.png", "ezxsorbenixbackup.cfg" })
        QVERIFY(QFile::copy(
            bin + QLatin1Char('/') + QLatin1String(file), m_program.filePath(QLatin1String(file))));
    QVERIFY(QFile::link(QStringLiteral(SORBENIX), m_program.filePath(QStringLiteral("sorbenix"))));

    // The one long-running phone of the table.
    m_phone = std::make_unique<DemoPhone>();
    m_phone->sorbenixPath = m_program.filePath(QStringLiteral("sorbenix"));
    m_phone->copy();
    QVERIFY(!QTest::currentTestFailed());
    config(QLatin1String(Config), QStringLiteral("AM"), QStringLiteral("Notes"), "No");
    QCOMPARE(ezxphone({ QStringLiteral("clock"), QStringLiteral("set"),
                 QStringLiteral("2026-04-03 09:59:52"), QStringLiteral("--run") }),
        0);
    m_phone->startServe();
    QVERIFY(!QTest::currentTestFailed());
    m_phone->startSorbenix();
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(!m_phone->screenshot().isNull());
}

void TestE2eStalePixels::cleanupTestCase()
{
    m_player.stop();
    if (m_phone)
        m_phone->stop();
}

void TestE2eStalePixels::cleanup()
{
    if (m_phone)
        m_phone->checkWarnings();
}

void TestE2eStalePixels::changeShowsAsAfresh_data()
{
    using Change = std::function<void(TestE2eStalePixels *)>;
    QTest::addColumn<Change>("change");

    const auto verb = [](QStringList args) {
        return Change([args](TestE2eStalePixels *t) { QCOMPARE(t->ezxphone(args), 0); });
    };
    // The clock, running since the start, passes 10:00 and is frozen again in that minute.
    QTest::newRow("a minute tick over an hour") << Change([](TestE2eStalePixels *t) {
        QTRY_VERIFY_WITH_TIMEOUT(t->m_phone->screenshot() != t->m_before, SettleMs);
        QCOMPARE(t->ezxphone({ "clock", "set", "2026-04-03 10:00:30" }), 0);
    });
    QTest::newRow("the date format") << Change([](TestE2eStalePixels *t) {
        t->config(QLatin1String(SystemConfig), QStringLiteral("SYS_SYSTEM_SET"),
            QStringLiteral("DateFormat"), 2);
    });
    QTest::newRow("theme") << verb({ "theme", "Night" });
    QTest::newRow("language") << verb({ "language", "es-es" });
    QTest::newRow("airplane on") << verb({ "airplane", "on" });
    QTest::newRow("bluetooth on") << verb({ "bluetooth", "on" });
    QTest::newRow("airplane off") << verb({ "airplane", "off" });
    // Through the dialogs: the options menu's screen settings, the shortcut-bar page, its bar
    // position set to "Left", and back out to the desktop.
    QTest::newRow("the bar moved in the settings dialogs") << Change([](TestE2eStalePixels *t) {
        QVERIFY(t->m_phone->keys({ "SOFTLEFT", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RETURN",
            "DOWN", "DOWN", "RETURN", "DOWN", "DOWN", "RETURN", "DOWN", "DOWN", "RETURN" }));
        const QString config = t->m_phone->phone(QLatin1String(Config));
        QTRY_COMPARE(ZConfig(config, false).readEntry("AM", "BarPosition"), QStringLiteral("Left"));
        QVERIFY(t->m_phone->keys({ "F23", "F23" }));
    });
    // The changer on a folder, one minute apart: the clock set two minutes on makes it step.
    QTest::newRow("a changer step") << Change([](TestE2eStalePixels *t) {
        const QString images = QStringLiteral("/mmc/mmca1/Images");
        t->config(QLatin1String(Config), QStringLiteral("AM"), QStringLiteral("Wallpath"), images);
        t->config(QLatin1String(Config), QStringLiteral("AM"), QStringLiteral("Wallinterval"), 1);
        t->config(
            QLatin1String(Config), QStringLiteral("AM"), QStringLiteral("Walltype"), "Wallchanger");
        const QString config = t->m_phone->phone(QLatin1String(Config));
        const QString first = ZConfig(config, false).readEntry("AM", "Wall");
        QCOMPARE(t->ezxphone({ "clock", "set", "2026-04-03 10:02:30" }), 0);
        QTRY_VERIFY_WITH_TIMEOUT(ZConfig(config, false).readEntry("AM", "Wall") != first, SettleMs);
    });
    QTest::newRow("skin 02") << Change([](TestE2eStalePixels *t) {
        t->config(
            QLatin1String(Config), QStringLiteral("AM"), QStringLiteral("Walltype"), "Wallclock");
        t->config(
            QLatin1String(Config), QStringLiteral("AM"), QStringLiteral("WallclockSelected"), "02");
    });
    QTest::newRow("skin 03, with album art") << Change([](TestE2eStalePixels *t) {
        t->config(
            QLatin1String(Config), QStringLiteral("AM"), QStringLiteral("WallclockSelected"), "03");
    });
    QTest::newRow("the player starts") << Change([](TestE2eStalePixels *t) {
        t->m_phone->launch(t->m_player, QStringLiteral(EZXPHONE),
            { QStringLiteral("player"), QStringLiteral("start") });
        QVERIFY(t->m_player.process.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(t->m_phone->screenshot() != t->m_before, SettleMs);
    });
    QTest::newRow("the player changes track") << verb(
        { "player", "track", "/mmc/mmca1/Music/Velvet Circuit/Paper Boats/01 Harbour Lights.mp3" });
    QTest::newRow("the player stops") << Change([](TestE2eStalePixels *t) {
        QCOMPARE(t->ezxphone({ "player", "stop" }), 0);
        QVERIFY(t->m_player.ended());
    });
    QTest::newRow("skin 02 again") << Change([](TestE2eStalePixels *t) {
        t->config(
            QLatin1String(Config), QStringLiteral("AM"), QStringLiteral("WallclockSelected"), "02");
    });
    QTest::newRow("a memory figure of skin 02") << Change([](TestE2eStalePixels *t) {
        t->edit(t->m_phone->phone(QStringLiteral("/proc/meminfo")), "MemFree:           11264 kB",
            "MemFree:            3072 kB");
    });
    QTest::newRow("a skin file changed on disk") << Change([](TestE2eStalePixels *t) {
        ZConfig skin(t->m_program.filePath(QStringLiteral("screen/02/settings.cfg")));
        QVERIFY(skin.writeEntry(QStringLiteral("TEXTDATE"), QStringLiteral("Color1"), 0xFF0000));
    });
}

// The change, and then the running desktop's picture is, within a tick or two, that of a desktop
// started afresh on a copy of its phone.
void TestE2eStalePixels::changeShowsAsAfresh()
{
    QFETCH(std::function<void(TestE2eStalePixels *)>, change);
    QVERIFY(m_phone && m_phone->sorbenix.running());
    m_before = m_phone->screenshot();
    QVERIFY(!m_before.isNull());
    change(this);
    if (QTest::currentTestFailed())
        return;

    const FreshPhone fresh(m_phone->phone(QString()),
        m_program.filePath(QStringLiteral("sorbenix")), m_player.running());
    if (QTest::currentTestFailed())
        return;
    // Its desktop answers once it is up.
    QByteArray why;
    const bool up
        = QTest::qWaitFor([&] { return !fresh.screenshot(&why).isNull(); }, DemoPhone::StartMs);
    QVERIFY2(up, why.constData());
    // The fresh one may take a tick to show what its first tick reads.
    QImage running;
    QPoint at;
    const bool same = QTest::qWaitFor(
        [&] {
            running = m_phone->screenshot();
            return (at = TestSupport::firstDifference(running, fresh.screenshot()))
                == QPoint(-1, -1);
        },
        SettleMs);
    if (!same) {
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        const QString kept = QDir::temp().filePath(QStringLiteral("stalepixels-") + name);
        running.save(kept + QStringLiteral(".running.png"));
        fresh.screenshot().save(kept + QStringLiteral(".fresh.png"));
        QFAIL(qPrintable(QStringLiteral("the running desktop differs from a fresh one at %1,%2 "
                                        "(%3.running.png, %3.fresh.png)")
                             .arg(at.x())
                             .arg(at.y())
                             .arg(kept)));
    }
}

SORBENIX_TEST_MAIN(TestE2eStalePixels)

#include "tst_e2e_stalepixels.moc"
