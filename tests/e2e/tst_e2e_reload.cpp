// Live reload on the real programs: while the phone runs, an edit of the idle screen's settings
// or of its skin shows in the next screenshots, a burst of writes is laid out once or twice,
// the program's own writes start nothing, and "ezxphone reload" asks at once. The idle screen
// runs from a program directory of its own (a link to the binary beside a copy of its files),
// so the skins edited here are nobody else's. "Nothing more happens" is the live reload's own
// word (its trace lines) that it compared every change it saw, after round trips to the program.

#include "demophone.h"
#include "testmain.h"

#include "zconfig.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

constexpr char Config[] = "/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg";
constexpr char Relayout[] = "laying the desktop out again";
constexpr char Gathering[] = "gathering changes from";
constexpr char MoreToCome[] = "compared, more to come";
constexpr char AllSeen[] = "compared, all seen";
// What the tests wait for a change to show at most; the desktop takes a fraction of a second.
constexpr int ReloadMs = 10000;

// Pixels of the pure red the tests give the time label.
QRect redArea(const QImage &image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

int differingPixels(const QImage &a, const QImage &b, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
        }
    }
    return count;
}

} // namespace

class TestE2eReload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void skinEditMovesTheTime();
    void barMovesWithItsSetting_data();
    void barMovesWithItsSetting();
    void burstOfWritesIsLaidOutOnce();
    void reloadVerbAsksAtOnce();

private:
    // The demo phone with the idle screen on skin 01, whose time label is red at (10, 60).
    void start(const QByteArray &walltype);
    QString skinFile() const
    {
        return m_program.filePath(QStringLiteral("screen/01/settings.cfg"));
    }
    void editSkin(const QString &from, const QString &to);
    int relayouts() { return count(Relayout); }
    int count(const char *trace)
    {
        m_phone->sorbenix.pump();
        return int(m_phone->sorbenix.err.count(trace));
    }
    // The live reload's last word is that it compared all it saw.
    bool quiet()
    {
        m_phone->sorbenix.pump();
        const QByteArray &err = m_phone->sorbenix.err;
        return err.lastIndexOf(AllSeen)
            >= std::max(err.lastIndexOf(Gathering), err.lastIndexOf(MoreToCome));
    }
    // Quiet, and still so after two round trips to the program (screenshots, which it answers
    // from its event loop): a change on disk before them has been gathered by the second.
    bool settled()
    {
        if (!quiet())
            return false;
        const int gathered = count(Gathering);
        for (int trip = 0; trip < 2; ++trip) {
            if (m_phone->screenshot().isNull() || !quiet() || count(Gathering) != gathered)
                return false;
        }
        return true;
    }

    std::unique_ptr<DemoPhone> m_phone;
    QTemporaryDir m_program;
};

void TestE2eReload::initTestCase()
{
    DemoPhone::checkHost();
    // The program directory: the shipped files, and the binary as a link, so appDir is here.
    QVERIFY(m_program.isValid());
    // The live reload's trace lines of what it gathers and compares.
    qputenv("QT_LOGGING_RULES", "sorbenix.reload.debug=true");
    const QString bin = QFileInfo(QStringLiteral(SORBENIX)).absolutePath();
    for (const char *folder : { "languages", "screen", "base" })
        QVERIFY(TestSupport::copyTree(bin + QLatin1Char('/') + QLatin1String(folder),
            m_program.filePath(QLatin1String(folder)), TestSupport::Links::Keep));
    for (const char *file : { "hhand.png", "mhand.png", "null.png", "ezxsorbenixbackup.cfg" })
        QVERIFY(QFile::copy(
            bin + QLatin1Char('/') + QLatin1String(file), m_program.filePath(QLatin1String(file))));
    QVERIFY(QFile::link(QStringLiteral(SORBENIX), m_program.filePath(QStringLiteral("sorbenix"))));
}

void TestE2eReload::init()
{
    m_phone = std::make_unique<DemoPhone>();
    QFile::remove(skinFile());
    QVERIFY(QFile::copy(QFileInfo(QStringLiteral(SORBENIX)).absolutePath()
            + QStringLiteral("/screen/01/settings.cfg"),
        skinFile()));
    QVERIFY(QFile::setPermissions(skinFile(), QFile::ReadOwner | QFile::WriteOwner));
    ZConfig skin(skinFile());
    QVERIFY(skin.writeEntry("SCREEN", "ShowTime", "Yes"));
    QVERIFY(skin.writeEntry("TEXTTIME", "Left", 10));
    QVERIFY(skin.writeEntry("TEXTTIME", "Top", 60));
    QVERIFY(skin.writeEntry("TEXTTIME", "Color1", 0xFF0000));
    QVERIFY(skin.writeEntry("TEXTTIME", "Color2", -1));
    QVERIFY(skin.writeEntry("TEXTTIME", "TextSize", 16));
}

void TestE2eReload::cleanup()
{
    if (m_phone)
        m_phone->stop();
    m_phone.reset();
}

void TestE2eReload::start(const QByteArray &walltype)
{
    m_phone->copy();
    if (QTest::currentTestFailed())
        return;
    {
        ZConfig config(m_phone->phone(QLatin1String(Config)));
        QVERIFY(config.writeEntry("AM", "Walltype", QString::fromLatin1(walltype)));
        QVERIFY(config.writeEntry("AM", "WallclockSelected", "01"));
        QVERIFY(config.writeEntry("AM", "BarPosition", "Up"));
    }
    QVERIFY(m_phone->ezxphone({ QStringLiteral("clock"), QStringLiteral("set"),
                QStringLiteral("2026-04-03 09:30:00") })
        == 0);
    m_phone->startServe();
    if (QTest::currentTestFailed())
        return;
    m_phone->sorbenixPath = m_program.filePath(QStringLiteral("sorbenix"));
    m_phone->startSorbenix();
}

void TestE2eReload::editSkin(const QString &from, const QString &to)
{
    QFile file(skinFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    QVERIFY2(text.contains(from), qPrintable(from));
    text.replace(from, to);
    // Written in place, as most editors save.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

void TestE2eReload::skinEditMovesTheTime()
{
    start("Wallclock");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(redArea(m_phone->screenshot()).left() < 40, 5000);
    const QRect before = redArea(m_phone->screenshot());

    editSkin(QStringLiteral("[TEXTTIME]\nLeft = 10"), QStringLiteral("[TEXTTIME]\nLeft = 130"));
    QTRY_VERIFY_WITH_TIMEOUT(redArea(m_phone->screenshot()).left() >= 130, ReloadMs);
    const QRect after = redArea(m_phone->screenshot());
    QCOMPARE(after.top(), before.top());
    QCOMPARE(after.left() - before.left(), 120);
    // Its own write of the clock area's place after each layout starts nothing more.
    QTRY_VERIFY_WITH_TIMEOUT(settled(), ReloadMs);
    const int laidOut = relayouts();
    QVERIFY2(laidOut >= 1 && laidOut <= 2, m_phone->sorbenix.err);
}

void TestE2eReload::barMovesWithItsSetting_data()
{
    QTest::addColumn<QByteArray>("walltype");
    QTest::addColumn<QString>("file"); // "skin" or "settings"
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("skin bar to the top") << QByteArray("Wallclock") << "skin"
                                         << "Icons = Bottom"
                                         << "Icons = Top";
    QTest::newRow("standard bar to the bottom") << QByteArray("Default") << "settings"
                                                << "Up"
                                                << "Down";
}

void TestE2eReload::barMovesWithItsSetting()
{
    QFETCH(QByteArray, walltype);
    QFETCH(QString, file);
    QFETCH(QString, from);
    QFETCH(QString, to);
    start(walltype);
    if (QTest::currentTestFailed())
        return;
    const QImage before = m_phone->screenshot();
    QCOMPARE(before.size(), QSize(240, 320));
    if (file == QLatin1String("skin")) {
        editSkin(from, to);
    } else {
        ZConfig config(m_phone->phone(QLatin1String(Config)));
        QCOMPARE(config.readEntry("AM", "BarPosition"), from);
        QVERIFY(config.writeEntry("AM", "BarPosition", to));
    }
    // Both the band the bar leaves and the one it goes to change.
    const QRect top(0, 24, 240, 60);
    const QRect bottom(0, 230, 240, 60);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QImage now = m_phone->screenshot();
            return differingPixels(before, now, top) > 500
                && differingPixels(before, now, bottom) > 500;
        }(),
        ReloadMs);
}

void TestE2eReload::burstOfWritesIsLaidOutOnce()
{
    start("Wallclock");
    if (QTest::currentTestFailed())
        return;
    // The desktop watches its files once it is built, which a slow machine takes a while for;
    // it answers a screenshot only then. Edits before that are in its first layout.
    QVERIFY(!m_phone->screenshot().isNull());
    QTRY_VERIFY_WITH_TIMEOUT(settled(), ReloadMs);
    QCOMPARE(relayouts(), 0);
    for (int left = 11; left <= 20; ++left)
        editSkin(QStringLiteral("Left = %1\nTop = 60").arg(left - 1),
            QStringLiteral("Left = %1\nTop = 60").arg(left));
    QTRY_VERIFY_WITH_TIMEOUT(relayouts() >= 1, ReloadMs);
    QTRY_VERIFY_WITH_TIMEOUT(settled(), ReloadMs);
    QVERIFY2(relayouts() <= 2, m_phone->sorbenix.err);
    QTRY_VERIFY_WITH_TIMEOUT(redArea(m_phone->screenshot()).left() >= 20, ReloadMs);
}

void TestE2eReload::reloadVerbAsksAtOnce()
{
    start("Default");
    if (QTest::currentTestFailed())
        return;
    // The application's channel is there before the desktop is built: ask until it answers.
    QByteArray err;
    QTRY_VERIFY_WITH_TIMEOUT(
        m_phone->ezxphone({ QStringLiteral("reload") }, nullptr, &err) == 0 && relayouts() >= 1,
        DemoPhone::StartMs);
    QVERIFY(m_phone->sorbenix.err.contains("reload() asked"));
    // Each ask, one layout, once the asks sent while it started have been answered: they went
    // before the round trips, on the bus, which keeps the order.
    QTRY_VERIFY_WITH_TIMEOUT(settled(), ReloadMs);
    const int before = relayouts();
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("reload") }, nullptr, &err), 0);
    QTRY_COMPARE(relayouts(), before + 1);
    QCOMPARE(m_phone->ezxphone(
                 { QStringLiteral("reload"), QStringLiteral("--app"), QStringLiteral("Nobody") },
                 nullptr, &err),
        1);
    QVERIFY2(err.contains("nothing answers on EZX/Application/Nobody"), err);

    // A burst of asks: the ones that come while one waits make one layout with it.
    QTRY_VERIFY_WITH_TIMEOUT(settled(), ReloadMs);
    const int beforeBurst = relayouts();
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("send"), QLatin1String(DemoPhone::AppChannel),
                 QStringLiteral("reload()"), QStringLiteral("--repeat"), QStringLiteral("5000") }),
        0);
    QVERIFY(!m_phone->screenshot().isNull());
    const int burstLayouts = relayouts() - beforeBurst;
    QVERIFY2(burstLayouts >= 1 && burstLayouts < 500, qPrintable(QString::number(burstLayouts)));
}

SORBENIX_TEST_MAIN(TestE2eReload)

#include "tst_e2e_reload.moc"
