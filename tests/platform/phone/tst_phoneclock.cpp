/*
 * Sets the phone's clock to frozen, running or real and compares what it then reports with the
 * host's clock. The setting is kept as text in the phone's state, under the folder EZX_ROOT names,
 * so each test gets an empty folder of its own and some write the texts directly, as another
 * process would. Since time passes during a test, moving times are checked against host times read
 * before and after the call, not against one exact value.
 */
#include "devicepath.h"
#include "phoneclock.h"
#include "phonestate.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Ezx;

namespace {

qint64 hostNow()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Half a minute before midnight in local time, so that a clock running for a minute also has to
// change the date.
const QDateTime Instant(QDate(2031, 3, 9), QTime(23, 59, 30));

} // namespace

class TestPhoneClock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void frozen();
    void running();
    void runningFromStoredSetting();
    void real();
    void malformedFallsBackToHost_data();
    void malformedFallsBackToHost();

private:
    void verifyHostTime();
    std::unique_ptr<QTemporaryDir> m_root;
};

// The new folder holds no state yet, so a test starts without a clock setting from the one before.
void TestPhoneClock::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    qputenv("EZX_ROOT", m_root->path().toLocal8Bit());
}

void TestPhoneClock::cleanup()
{
    qunsetenv("EZX_ROOT");
    m_root.reset();
}

// The phone's time must lie between two readings of the host's clock taken around it. This needs
// no tolerance, however slow the machine is.
void TestPhoneClock::verifyHostTime()
{
    const qint64 before = hostNow();
    const qint64 phone = PhoneClock::now().toMSecsSinceEpoch();
    const qint64 after = hostNow();
    QVERIFY2(phone >= before && phone <= after, qPrintable(PhoneClock::now().toString()));
    QCOMPARE(PhoneClock::now().timeSpec(), Qt::LocalTime);
}

// The second reading must equal the first although time has passed between them. The stored text
// shows the format other programs will find.
void TestPhoneClock::frozen()
{
    QVERIFY(PhoneClock::set(Instant, PhoneClock::Mode::Frozen));
    QCOMPARE(PhoneClock::mode(), PhoneClock::Mode::Frozen);
    QCOMPARE(PhoneClock::now(), Instant);
    QCOMPARE(PhoneClock::now(), Instant);
    QCOMPARE(PhoneState::text(PhoneState::ClockBase), QStringLiteral("2031-03-09 23:59:30"));
}

void TestPhoneClock::running()
{
    const qint64 before = hostNow();
    QVERIFY(PhoneClock::set(Instant, PhoneClock::Mode::Running));
    QCOMPARE(PhoneClock::mode(), PhoneClock::Mode::Running);
    // The upper limit is read after the phone's time, and "before" is taken ahead of set(). The
    // clock can therefore not have run longer than the span between them.
    const qint64 elapsed = PhoneClock::now().toMSecsSinceEpoch() - Instant.toMSecsSinceEpoch();
    QVERIFY(elapsed >= 0);
    QVERIFY(elapsed <= hostNow() - before);
}

void TestPhoneClock::runningFromStoredSetting()
{
    // Another process set the clock a minute ago: it has moved on by that minute since.
    const qint64 setAt = hostNow() - 60000;
    QVERIFY(PhoneState::setText(PhoneState::ClockBase, QStringLiteral("2031-03-09 23:59:30")));
    QVERIFY(PhoneState::setText(PhoneState::ClockSetAt, QString::number(setAt)));
    QVERIFY(PhoneState::setText(PhoneState::ClockMode, QStringLiteral("running")));

    const qint64 before = hostNow();
    const qint64 phone = PhoneClock::now().toMSecsSinceEpoch();
    const qint64 after = hostNow();
    const qint64 base = Instant.toMSecsSinceEpoch();
    // The expected time is base + (now - setAt). With 60 seconds gone, 23:59:30 becomes 00:00:30,
    // and the date checked below is 10 March.
    QVERIFY(phone >= base + (before - setAt));
    QVERIFY(phone <= base + (after - setAt));
    QCOMPARE(PhoneClock::now().date(), QDate(2031, 3, 10));
}

// The clock is frozen in between so that setReal() has a setting to undo; the first check covers a
// clock never set.
void TestPhoneClock::real()
{
    verifyHostTime(); // no state file at all
    QVERIFY(PhoneClock::set(Instant, PhoneClock::Mode::Frozen));
    QVERIFY(PhoneClock::setReal());
    QCOMPARE(PhoneClock::mode(), PhoneClock::Mode::Real);
    verifyHostTime();
}

// Each row spoils one of the three texts. Mode names are case-sensitive, so "Frozen" is unknown.
// The sign and letter rows hold dates of the right length, which a lenient number conversion might
// let through.
void TestPhoneClock::malformedFallsBackToHost_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("setAt");
    const QString base = QStringLiteral("2031-03-09 23:59:30");
    const QString setAt = QStringLiteral("1000");
    QTest::newRow("unknown mode") << "Frozen" << base << setAt;
    QTest::newRow("empty mode") << "" << base << setAt;
    QTest::newRow("frozen without base") << "frozen"
                                         << "" << setAt;
    QTest::newRow("frozen, other date format") << "frozen"
                                               << "09.03.2031 23:59:30" << setAt;
    QTest::newRow("frozen, impossible date") << "frozen"
                                             << "2031-02-30 10:00:00" << setAt;
    QTest::newRow("frozen, hour 24") << "frozen"
                                     << "2031-03-09 24:00:00" << setAt;
    QTest::newRow("frozen, letter in the time") << "frozen"
                                                << "2031-03-09 2a:00:00" << setAt;
    QTest::newRow("frozen, sign in the year") << "frozen"
                                              << "+031-03-09 10:00:00" << setAt;
    QTest::newRow("running without set time") << "running" << base << "";
    QTest::newRow("running, set time not a number") << "running" << base << "12ab";
}

void TestPhoneClock::malformedFallsBackToHost()
{
    QFETCH(QString, mode);
    QFETCH(QString, base);
    QFETCH(QString, setAt);
    QVERIFY(PhoneState::setText(PhoneState::ClockMode, mode));
    QVERIFY(PhoneState::setText(PhoneState::ClockBase, base));
    QVERIFY(PhoneState::setText(PhoneState::ClockSetAt, setAt));
    // The mode itself reads as real, even where the stored text says "frozen" or "running", so
    // callers see no half-valid setting.
    QCOMPARE(PhoneClock::mode(), PhoneClock::Mode::Real);
    verifyHostTime();
}

SORBENIX_TEST_GUILESS_MAIN(TestPhoneClock)
#include "tst_phoneclock.moc"
