// System information: the size texts, the reduction of a meminfo line to its number, and the
// three lines a real desktop shows from the phone's kernel files.

#include "desktopfixture.h"
#include "desktopstate.h"
#include "globals.h"
#include "meminfo.h"
#include "screenx.h"
#include "sizeformat.h"
#include "zlabel.h"

using namespace DesktopFixture;

namespace {

// Thirteen lines in the header-less layout; MemFree 1000, Cached 4096, SwapFree 0.
const QByteArray MemInfo13 = "MemTotal:        48000 kB\n"
                             "MemFree:         1000 kB\n"
                             "Buffers:          200 kB\n"
                             "Cached:          4096 kB\n"
                             "SwapCached:         0 kB\n"
                             "Active:          9000 kB\n"
                             "Inactive:        3000 kB\n"
                             "HighTotal:          0 kB\n"
                             "HighFree:           0 kB\n"
                             "LowTotal:        48000 kB\n"
                             "LowFree:         1000 kB\n"
                             "SwapTotal:          0 kB\n"
                             "SwapFree:           0 kB\n"
                             "Dirty:              8 kB\n";

} // namespace

// Most tests call FormatSize() or MemInfo directly and leave m_screen empty. The last three write
// kernel files into the phone, build a ScreenX, call SystemInfo() and read the text of the three
// labels.
class TestSysInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void formatSize_data();
    void formatSize();
    void lineValue_data();
    void lineValue();
    void shortFile();
    void fileForms_data();
    void fileForms();
    void kernelFile();

    void linesWithPrefixes();
    void singleLineWithoutPrefixes();
    void missingFiles();

private:
    // Usable only once the test has built m_screen.
    ZLabel *label(const char *name) const { return m_screen->findChild<ZLabel *>(name); }

    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<ScreenX> m_screen;
};

void TestSysInfo::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    // The global desk is reset so that no setting survives from the test before. Tests that build
    // a ScreenX set the sysInfo fields again after building it.
    desk = DesktopState();
    desk.sysInfoSingleLine = QStringLiteral("No");
}

void TestSysInfo::cleanup()
{
    // The screen is released before the phone; in tests that built none this does nothing.
    m_screen.reset();
    m_phone.reset();
}

// The input is text in kilobytes. Below 1024 it is shown unchanged with "b", below 1048576 it is
// divided by 1024 for "Mb", and from there on by 1048576 for "Gb".
void TestSysInfo::formatSize_data()
{
    QTest::addColumn<QString>("kilobytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("512 in plain b") << "512"
                                    << "512 b";
    QTest::newRow("1023 the last b") << "1023"
                                     << "1023 b";
    QTest::newRow("1024 the first Mb") << "1024"
                                       << "1 Mb";
    QTest::newRow("1536 not padded") << "1536"
                                     << "1.5 Mb";
    // 5000 / 1024 is 4.8828; the digits after the second decimal are dropped.
    QTest::newRow("5000 cut, not rounded") << "5000"
                                           << "4.88 Mb";
    // 1048575 / 1024 is 1023.999, which at six digits becomes 1024. The unit was chosen from the
    // number before the division, so it stays Mb.
    QTest::newRow("1048575 rounds to six digits first") << "1048575"
                                                        << "1024 Mb";
    QTest::newRow("1048576 the first Gb") << "1048576"
                                          << "1 Gb";
    QTest::newRow("zero") << "0"
                          << "0 b";
    QTest::newRow("not a number") << "12ab"
                                  << "0 b";
    // 4294967296 is 2 to the power of 32. It doesn't fit an int, so it counts as 0, like text that
    // is not a number.
    QTest::newRow("beyond an int") << "4294967296"
                                   << "0 b";
}

void TestSysInfo::formatSize()
{
    QFETCH(QString, kilobytes);
    QFETCH(QString, text);
    QCOMPARE(FormatSize(kilobytes), text);
}

// The number is taken from the end of the line, in front of the unit, and at most seven digits of
// it count. A line without a space must be a number as a whole: "123456" is one, "MemFree:1000kB"
// is not and gives 0.
void TestSysInfo::lineValue_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("value");
    QTest::newRow("kernel form") << "MemFree:         1000 kB" << 1000;
    QTest::newRow("seven digits kept") << "Cached:       1234567 kB" << 1234567;
    // Only the last seven digits are kept, so 12345678 becomes 2345678.
    QTest::newRow("eight digits lose the first") << "SwapFree:   12345678 kB" << 2345678;
    QTest::newRow("no space, a number") << "123456" << 123456;
    QTest::newRow("no space, a word") << "MemFree:1000kB" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("garbage") << "\x01\xff zz kB" << 0;
}

void TestSysInfo::lineValue()
{
    QFETCH(QString, line);
    QFETCH(int, value);
    QCOMPARE(MemInfo::lineValue(line), value);
}

// A file that stops after three lines: MemFree is still found, and the absent Cached and SwapFree
// lines count as 0, so memory is 2048 + 0.
void TestSysInfo::shortFile()
{
    QVERIFY(
        m_phone->write("/proc/meminfo", "MemTotal: 9 kB\nMemFree:     2048 kB\nBuffers: 1 kB\n"));
    const MemInfo::Figures figures = MemInfo::read(m_phone->path("/proc/meminfo"));
    QCOMPARE(figures.memory, 2048);
    QCOMPARE(figures.swap, 0);
}

// Each row changes the form of the file but not the lines that are read, so all but the empty one
// expect the same figures.
void TestSysInfo::fileForms_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("memory");
    QTest::addColumn<int>("swap");
    QByteArray base = MemInfo13;
    // The sample's swap is 0, which a failed read would give too; 1536 makes the difference
    // visible. The text must match the sample to the space, since replace() leaves the array
    // unchanged when it finds nothing.
    base.replace("SwapFree:           0 kB", "SwapFree:        1536 kB");
    QByteArray crlf = base;
    crlf.replace("\n", "\r\n");
    QByteArray accented = base;
    // Puts two bytes outside ASCII, a UTF-8 letter, into a line whose value is not used.
    accented.replace("MemTotal", "M\xc3\xa9mTotal");
    // Cuts the file in front of Dirty and then drops the newline, so SwapFree is the last line and
    // has no end mark.
    QByteArray unended = base.left(base.indexOf("Dirty"));
    unended.chop(1);
    // Memory is MemFree plus Cached, 1000 + 4096 = 5096. The qint64 casts are needed because a
    // value must have exactly the type of its column.
    QTest::newRow("kernel form") << base << qint64(1000 + 4096) << 1536;
    QTest::newRow("carriage returns") << crlf << qint64(1000 + 4096) << 1536;
    QTest::newRow("other bytes") << accented << qint64(1000 + 4096) << 1536;
    QTest::newRow("no last newline") << unended << qint64(1000 + 4096) << 1536;
    QTest::newRow("empty") << QByteArray() << qint64(0) << 0;
}

// Plain kernel text is cut from one read, anything else goes through the text stream: both
// give the same figures.
void TestSysInfo::fileForms()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, memory);
    QFETCH(int, swap);
    QVERIFY(m_phone->write("/proc/meminfo", file));
    const MemInfo::Figures figures = MemInfo::read(m_phone->path("/proc/meminfo"));
    QCOMPARE(figures.memory, memory);
    QCOMPARE(figures.swap, swap);
}

void TestSysInfo::kernelFile()
{
    // The kernel's own files report a size of 0; the demo phone links its proc to the host's.
    if (!QFile::exists(QStringLiteral("/proc/meminfo")))
        QSKIP("no /proc/meminfo on this machine");
    // Makes the phone's /proc a link to the host's. The link can't be created if the phone already
    // has a /proc, so this test writes no file there first.
    QVERIFY(QFile::link(QStringLiteral("/proc"), m_phone->path("/proc")));
    const MemInfo::Figures figures = MemInfo::read(m_phone->path("/proc/meminfo"));
    // The host's figure changes from run to run; all that can be required is that something was
    // read.
    QVERIFY(figures.memory > 0);
}

// With single line off, each label holds one figure with its prefix. Memory is 5096 kB, and 5096 /
// 1024 = 4.976 is cut to 4.97.
void TestSysInfo::linesWithPrefixes()
{
    QVERIFY(m_phone->write("/proc/meminfo", MemInfo13));
    // The second line is there to show that only the first reaches the label.
    QVERIFY(m_phone->write("/sys/mpm/op", "op 4 (312 MHz)\nsecond line\n"));
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    desk.sysInfoShowText = QStringLiteral("Yes");
    desk.sysInfoSingleLine = QStringLiteral("No");
    m_screen->SystemInfo();
    QCOMPARE(label("sysInfoLabel1")->text(), "CPU: op 4 (312 MHz)");
    QCOMPARE(label("sysInfoLabel2")->text(), "Mem: 4.97 Mb");
    QCOMPARE(label("sysInfoLabel3")->text(), "Swap: 0 b");
}

// With single line on, the first label joins all three figures and keeps its "CPU:" and "Mem:"
// although the prefixes are off. The other two labels are still filled, without prefixes. Swap is
// 1536 / 1024 = 1.5.
void TestSysInfo::singleLineWithoutPrefixes()
{
    QByteArray meminfo = MemInfo13;
    meminfo.replace("SwapFree:           0 kB", "SwapFree:        1536 kB");
    QVERIFY(m_phone->write("/proc/meminfo", meminfo));
    QVERIFY(m_phone->write("/sys/mpm/op", "op 2\n"));
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    desk.sysInfoShowText = QStringLiteral("No");
    desk.sysInfoSingleLine = QStringLiteral("Yes");
    m_screen->SystemInfo();
    QCOMPARE(label("sysInfoLabel1")->text(), "CPU: op 2 - Mem: 4.97 Mb + 1.5 Mb");
    QCOMPARE(label("sysInfoLabel2")->text(), "4.97 Mb");
    QCOMPARE(label("sysInfoLabel3")->text(), "1.5 Mb");
}

// No kernel file is written: the processor text stays empty behind its prefix, and both sizes fall
// back to 0.
void TestSysInfo::missingFiles()
{
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    desk.sysInfoShowText = QStringLiteral("Yes");
    desk.sysInfoSingleLine = QStringLiteral("No");
    m_screen->SystemInfo();
    QCOMPARE(label("sysInfoLabel1")->text(), "CPU: ");
    QCOMPARE(label("sysInfoLabel2")->text(), "Mem: 0 b");
    QCOMPARE(label("sysInfoLabel3")->text(), "Swap: 0 b");
}

// Supplies main for this test program; the generated .moc code follows because the Q_OBJECT class
// is declared in this .cpp file.
DESKTOP_TEST_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
