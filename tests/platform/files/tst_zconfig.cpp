// Settings files: reading, writing, malformed files, and several processes on one file.
// The test binary doubles as the second process: "tst_zconfig --writer MODE ..." (see main).

#include "devicepath.h"
#include "testmain.h"
#include "zconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count; its allocator is not malloc's, so mallinfo2() sees nothing.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Length of the value that the "loop" writer rewrites. killMidWrite() compares what it reads back
// with this, so a value cut short at any point shows.
constexpr int PayloadSize = 200000;

// Bytes on the heap right now.
size_t allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // uordblks counts what malloc has handed out from its arenas, hblkhd the large blocks it
    // mapped on their own. A big buffer lands in the second, so the sum is needed.
    return mallinfo2().uordblks + mallinfo2().hblkhd;
#endif
}

// Child process modes.
int runWriter(const QStringList &args)
{
    // value() gives an empty string for an argument that is not there, so a short command line
    // ends in the exit code 2 at the bottom. The parent tests read the codes: 0 for done, 1 for a
    // refused write, 2 for an unknown mode.
    const QString mode = args.value(0);
    const QString path = args.value(1);
    if (mode == QLatin1String("keys")) { // PATH PREFIX COUNT: writes PREFIX<i> = i
        const QString prefix = args.value(2);
        const int count = args.value(3).toInt();
        for (int i = 0; i < count; ++i) {
            // A new object for each key, so the file is opened afresh on each pass while the other
            // process writes too. The prefix keeps the keys of two writers apart: "a" gives a0,
            // a1, a2 and so on.
            ZConfig config(path);
            if (!config.writeEntry(QStringLiteral("W"), prefix + QString::number(i), i))
                return 1;
        }
        return 0;
    }
    if (mode == QLatin1String("set")) { // PATH GROUP KEY VALUE
        ZConfig config(path);
        return config.writeEntry(args.value(2), args.value(3), args.value(4)) ? 0 : 1;
    }
    if (mode == QLatin1String("loop")) { // PATH: rewrites a large value until killed
        // These two writes fix the order of the groups: Big comes first and Tail is added behind
        // it. A file cut off inside the payload would therefore have lost Tail as well, which is
        // what killMidWrite() looks for.
        ZConfig(path).writeEntry(QStringLiteral("Big"), QStringLiteral("Payload"), "");
        ZConfig(path).writeEntry(QStringLiteral("Tail"), QStringLiteral("End"), 1);
        for (int version = 1;; ++version) {
            // The letter changes with each version: 1 gives b, 25 gives z, 26 gives a. A payload
            // mixed from two neighbouring versions would hold two letters.
            const QString mark(1, QChar(u'a' + version % 26));
            ZConfig config(path);
            config.writeEntry(
                QStringLiteral("Big"), QStringLiteral("Payload"), mark.repeated(PayloadSize));
            // This is a second write of its own, so a kill between the two leaves a new payload
            // beside the older number. The reader may rely on each value being whole, but not on
            // the two matching.
            config.writeEntry(QStringLiteral("Big"), QStringLiteral("Version"), version);
        }
    }
    if (mode
        == QLatin1String("batch")) { // PATH COUNT: rewrites K1..COUNT as one batch until killed
        const int count = args.value(2).toInt();
        for (int version = 1;; ++version) {
            // A fresh batch for each version, with the same number in all its keys. A reader can
            // then tell a mixed state by comparing the values with one another, without knowing
            // which version it met.
            ZConfig::Batch batch;
            for (int i = 1; i <= count; ++i)
                batch.writeEntry(QStringLiteral("B"), QStringLiteral("K%1").arg(i), version);
            // The odd versions have one key more, as a delete and an add would leave them.
            if (version % 2)
                batch.writeEntry(QStringLiteral("B"), QStringLiteral("Extra"), version);
            else
                batch.removeEntry(QStringLiteral("B"), QStringLiteral("Extra"));
            // All the changes of one version go in with this single commit. Splitting it into
            // several would let a reader meet K1 of one version beside K2 of the version before.
            if (!ZConfig(path).commit(batch))
                return 1;
        }
    }
    if (mode == QLatin1String("count")) { // PATH COUNT: adds 1 to C/N COUNT times, as a plan
        const int count = args.value(2).toInt();
        // One object serves all the passes, unlike in "keys", so its own copy falls behind
        // whenever the other process commits.
        ZConfig config(path);
        for (int i = 0; i < count; ++i) {
            const bool done
                = config.commit([](const ZConfig::Current &file, ZConfig::Batch &batch) {
                      // The old number must come from the file argument and not from config. If
                      // two processes both read 5 outside the lock, both would write 6 and one
                      // step would be gone. The default 0 makes the first step on a missing file
                      // write 1.
                      batch.writeEntry(QStringLiteral("C"), QStringLiteral("N"),
                          file.readNumEntry(QStringLiteral("C"), QStringLiteral("N"), 0) + 1);
                  });
            if (!done)
                return 1;
        }
        return 0;
    }
    return 2;
}

} // namespace

// Tests ZConfig against real files in a temporary root that init() replaces before each test
// function and each data row, so no test depends on what another left. Most tests put() exact
// bytes, act through ZConfig, and then compare either the values read by a new object or the raw
// contents(). Those about several processes start this same binary again with startWriter(), which
// lands in runWriter(), and judge the file both while the child runs and after it ends or is
// killed. The arguments given to startWriter() must keep the order that runWriter() reads.
class TstZConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void reads_data();
    void reads();
    void numbers_data();
    void numbers();
    void lists_data();
    void lists();
    void order();

    void writes();
    void writeKeepsOtherContent();
    void rejectsWhatCannotBeStored_data();
    void rejectsWhatCannotBeStored();
    void malformed_data();
    void malformed();
    void unreadableFileIsNotOverwritten();

    void concurrentWriters();
    void plannedChangesNeverLoseEachOther();
    void changeSeenByNextReader_data();
    void changeSeenByNextReader();
    void killMidWrite();
    void orphanedTempFilesRemoved();

    void byteOrderMark();
    void manyGroupsInProportion();

    void batch_data();
    void batch();
    void readerNeverSeesHalfABatch();

private:
    // The path is asked of devicePath() on each call and not kept in a member, since init()
    // changes EZX_ROOT between tests.
    QString file(const QString &name = QStringLiteral("setup/test.cfg")) const
    {
        return Ezx::devicePath(QLatin1String("/ezxlocal/") + name);
    }
    // Writes the bytes into the file that is there, if any, so the inode stays the same; the
    // in-place row of changeSeenByNextReader() depends on that. A failed check returns from put()
    // alone and marks the test as failed, while the calling test goes on with its next line.
    void put(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // A file that cannot be opened gives the same empty result as an empty file, so a test that
    // must tell them apart has to check for existence too.
    QByteArray contents(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QProcess *startWriter(const QStringList &args)
    {
        // The test object owns the process, so callers need not delete it. start() does not wait
        // for the child, which is what lets two writers overlap; a caller that needs the result
        // must call waitForFinished() itself. Forwarded channels put the child's warnings into the
        // test's own output.
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(), QStringList { "--writer" } + args);
        return p;
    }

    std::unique_ptr<QTemporaryDir> m_root;
};

void TstZConfig::init()
{
    // The assignment deletes the previous folder with all its files once the new one exists. A
    // child still writing there would lose its folder, so tests end or kill their writers first.
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    qputenv("EZX_ROOT", m_root->path().toUtf8());
}

void TstZConfig::reads_data()
{
    QTest::addColumn<QByteArray>("text"); // "-" for no file
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // the default is "def"

    // Shared by the rows on missing and present names. "Empty =" has a key but no value, and
    // Program1 stands in the second group only, so a lookup that ignored the group would find it
    // from AM.
    const QByteArray am = "[AM]\nWalltype = Default\nEmpty =\n[PROGRAMS]\nProgram1 = Phone\n";
    QTest::newRow("missing file") << QByteArray("-") << "AM"
                                  << "Walltype"
                                  << "def";
    QTest::newRow("missing group") << am << "BUTTONS"
                                   << "Walltype"
                                   << "def";
    QTest::newRow("missing key") << am << "AM"
                                 << "Clock"
                                 << "def";
    QTest::newRow("key of another group") << am << "AM"
                                          << "Program1"
                                          << "def";
    QTest::newRow("present") << am << "AM"
                             << "Walltype"
                             << "Default";
    QTest::newRow("empty value is not missing") << am << "AM"
                                                << "Empty"
                                                << "";
    QTest::newRow("group case-sensitive") << am << "am"
                                          << "Walltype"
                                          << "def";
    QTest::newRow("key case-sensitive") << am << "AM"
                                        << "walltype"
                                        << "def";
    QTest::newRow("no spaces") << QByteArray("[A]\nKey=Value\n") << "A"
                               << "Key"
                               << "Value";
    QTest::newRow("wide spaces") << QByteArray("[A]\n\t Key \t=   Value  \t\n") << "A"
                                 << "Key"
                                 << "Value";
    QTest::newRow("value verbatim") << QByteArray("[A]\nExec = a = b;  c \"d\" # e\n") << "A"
                                    << "Exec"
                                    << "a = b;  c \"d\" # e";
    QTest::newRow("utf-8") << QByteArray("[A]\nName = Cal\xc3\xa9ndario\n") << "A"
                           << "Name" << QString::fromUtf8("Cal\xc3\xa9ndario");
    QTest::newRow("duplicate key, last wins") << QByteArray("[A]\nK = 1\nK = 2\n") << "A"
                                              << "K"
                                              << "2";
    QTest::newRow("repeated group continues it")
        << QByteArray("[A]\nK = 1\n[B]\nK = b\n[A]\nL = 2\n") << "A"
        << "L"
        << "2";
    QTest::newRow("comment #") << QByteArray("[A]\n# K = 1\n") << "A"
                               << "K"
                               << "def";
    QTest::newRow("comment ;") << QByteArray("[A]\n ; K = 1\n") << "A"
                               << "K"
                               << "def";
    QTest::newRow("key before any group") << QByteArray("K = 1\n[A]\nX = 2\n") << "A"
                                          << "K"
                                          << "def";
    // The same text as in the row before: a key above the first header belongs to the group with
    // the empty name, and is not taken into the group that follows.
    QTest::newRow("key before any group, unnamed group") << QByteArray("K = 1\n[A]\nX = 2\n") << ""
                                                         << "K"
                                                         << "1";
    QTest::newRow("CR-LF") << QByteArray("[A]\r\nK = v\r\n") << "A"
                           << "K"
                           << "v";
    QTest::newRow("no final newline") << QByteArray("[A]\nK = v") << "A"
                                      << "K"
                                      << "v";
    // The length is given because the text holds NUL bytes, at which a plain C string would end.
    // It counts 4 bytes for the header line and 12 for the entry line. The NULs are dropped in
    // reading, so the key is found as "Key" and its value is "val".
    QTest::newRow("NUL bytes") << QByteArray("[A]\nK\0ey = v\0al\n", 16) << "A"
                               << "Key"
                               << "val";
    QTest::newRow("garbage line") << QByteArray("[A]\nthis is no entry\nK = v\n") << "A"
                                  << "K"
                                  << "v";
    QTest::newRow("spaces in header") << QByteArray("[ A ]\nK = v\n") << "A"
                                      << "K"
                                      << "v";
}

void TstZConfig::reads()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    if (text != "-")
        put(file(), text);
    // For the "-" row nothing was written, so the object is made on a path with no file and must
    // still answer with the default.
    const ZConfig config(file(), false);
    // No row stores "def" as a value, so getting it back means that the key was not found. This is
    // how an empty value is told from a missing one.
    QCOMPARE(config.readEntry(group, key, QStringLiteral("def")), expected);
    QCOMPARE(config.path(), file());
}

void TstZConfig::numbers_data()
{
    QTest::addColumn<QString>("value"); // "-" for no key
    QTest::addColumn<int>("expected"); // the default is 77

    QTest::newRow("missing") << "-" << 77;
    QTest::newRow("decimal") << "42" << 42;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("spaces") << "   12   " << 12;
    // A reader that took the leading zero as a sign of octal would give 8 here.
    QTest::newRow("leading zero stays decimal") << "010" << 10;
    QTest::newRow("colour") << "16777215" << 16777215;
    QTest::newRow("empty") << "" << 77;
    QTest::newRow("text") << "Yes" << 77;
    QTest::newRow("trailing text") << "12px" << 77;
    QTest::newRow("hex") << "0x10" << 77;
    QTest::newRow("fraction") << "1.5" << 77;
    // This is past the largest int, 2147483647. The default comes back, not a wrapped or clipped
    // number.
    QTest::newRow("too large") << "99999999999" << 77;
}

void TstZConfig::numbers()
{
    QFETCH(QString, value);
    QFETCH(int, expected);
    // The "-" row still writes the group header, so it tests a key missing from a group that
    // exists. 77 is the value of no row, so it can only be the default.
    put(file(),
        value == QLatin1String("-") ? QByteArray("[N]\n")
                                    : "[N]\nValue = " + value.toUtf8() + "\n");
    const ZConfig config(file(), false);
    QCOMPARE(config.readNumEntry(QStringLiteral("N"), QStringLiteral("Value"), 77), expected);
}

void TstZConfig::lists_data()
{
    QTest::addColumn<QString>("value"); // "-" for no key
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("missing") << "-" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one") << "a1b2" << QStringList { "a1b2" };
    QTest::newRow("three") << "a;b;c" << QStringList { "a", "b", "c" };
    QTest::newRow("empty parts dropped") << ";a;;b;" << QStringList { "a", "b" };
    // The parts are not trimmed: the blank before c stays. Blanks are only taken off the two ends
    // of the whole value.
    QTest::newRow("inner spaces kept") << "a b; c" << QStringList { "a b", " c" };
}

void TstZConfig::lists()
{
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    put(file(),
        value == QLatin1String("-") ? QByteArray("[L]\n")
                                    : "[L]\nItems = " + value.toUtf8() + "\n");
    const ZConfig config(file(), false);
    QCOMPARE(config.readListEntry(QStringLiteral("L"), QStringLiteral("Items"), QLatin1Char(';')),
        expected);
}

void TstZConfig::order()
{
    // Zeta comes twice and B is set twice. A group or key is listed at the place where it first
    // appears, so Zeta stays first, B stays before A, and C from the second Zeta follows them.
    // Loose stands before any header, and its unnamed group is not listed.
    put(file(), "Loose = 1\n[Zeta]\nB = 1\nA = 2\nB = 3\n[Alpha]\n[Mid]\nX = 1\n[Zeta]\nC = 4\n");
    const ZConfig config(file());
    // The list starts with an entry of its own to show that the call replaces the content and does
    // not add to it. The call on the missing file below must likewise empty a list that holds
    // three names.
    QStringList groups { QStringLiteral("stale") };
    config.getGroupsKeyList(groups);
    QCOMPARE(groups, (QStringList { "Zeta", "Alpha", "Mid" }));
    QCOMPARE(config.keys(QStringLiteral("Zeta")), (QStringList { "B", "A", "C" }));
    QCOMPARE(config.keys(QStringLiteral("Alpha")), QStringList());
    QCOMPARE(config.keys(QStringLiteral("None")), QStringList());

    const ZConfig missing(file(QStringLiteral("nothing.cfg")));
    missing.getGroupsKeyList(groups);
    QCOMPARE(groups, QStringList());
}

void TstZConfig::writes()
{
    const QString path = file(QStringLiteral("new/deeper/app.cfg"));
    {
        ZConfig config(path);
        // Removing from a missing file creates nothing.
        QVERIFY(config.removeEntry(QStringLiteral("AM"), QStringLiteral("Top")));
        QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));

        QVERIFY(config.writeEntry(
            QStringLiteral("AM"), QStringLiteral("Walltype"), QStringLiteral("Wallclock")));
        QVERIFY(config.writeEntry(QStringLiteral("AM"), QStringLiteral("Icons"), 7));
        QVERIFY(config.writeEntry(QStringLiteral("PROGRAMS"), QStringLiteral("Exec1"), "{abc}"));
        // The blanks at both ends are not kept: the value reads back as "Digital" below. By now
        // PROGRAMS stands behind AM, and Clock must still go into AM and not to the end of the
        // file.
        QVERIFY(config.writeEntry(
            QStringLiteral("AM"), QStringLiteral("Clock"), QStringLiteral("  Digital \t")));
        // A null string is stored as a key with an empty value. Reading it with the default "def"
        // below gives an empty string, so the key is there.
        QVERIFY(config.writeEntry(QStringLiteral("AM"), QStringLiteral("Empty"), QString()));
        // The writing object sees its own writes.
        QCOMPARE(config.readNumEntry(QStringLiteral("AM"), QStringLiteral("Icons")), 7);
    }
    QVERIFY(QFile::exists(path));
    {
        // The first object is gone, so what this one reads can only have come from the file.
        ZConfig config(path, false);
        QCOMPARE(config.readEntry(QStringLiteral("AM"), QStringLiteral("Walltype")),
            QStringLiteral("Wallclock"));
        QCOMPARE(config.readNumEntry(QStringLiteral("AM"), QStringLiteral("Icons")), 7);
        QCOMPARE(config.readEntry(QStringLiteral("PROGRAMS"), QStringLiteral("Exec1")),
            QStringLiteral("{abc}"));
        QCOMPARE(config.readEntry(QStringLiteral("AM"), QStringLiteral("Clock")),
            QStringLiteral("Digital"));
        QCOMPARE(config.readEntry(QStringLiteral("AM"), QStringLiteral("Empty"), "def"), QString());
        // Keys are listed in the order of their first writing, and the two groups written in turn
        // have not mixed.
        QCOMPARE(config.keys(QStringLiteral("AM")),
            (QStringList { "Walltype", "Icons", "Clock", "Empty" }));

        QVERIFY(config.writeEntry(QStringLiteral("AM"), QStringLiteral("Icons"), 8));
        QVERIFY(config.removeEntry(QStringLiteral("AM"), QStringLiteral("Walltype")));
        QCOMPARE(config.readEntry(QStringLiteral("AM"), QStringLiteral("Walltype"), "def"),
            QStringLiteral("def"));
    }
    const ZConfig after(path);
    QCOMPARE(after.readNumEntry(QStringLiteral("AM"), QStringLiteral("Icons")), 8);
    QCOMPARE(after.readEntry(QStringLiteral("AM"), QStringLiteral("Walltype"), "def"),
        QStringLiteral("def"));

    // An object made before another one wrote still keeps that write when it writes itself.
    ZConfig early(path);
    ZConfig(path).writeEntry(QStringLiteral("AM"), QStringLiteral("Menu"), 1);
    // The write has to start from the file as it is now. Writing from what early held when it was
    // made would drop Menu, and the next line checks that early has also taken Menu into its own
    // copy.
    QVERIFY(early.writeEntry(QStringLiteral("AM"), QStringLiteral("CenterKey"), 1));
    QCOMPARE(early.readNumEntry(QStringLiteral("AM"), QStringLiteral("Menu")), 1);
    const ZConfig last(path);
    QCOMPARE(last.readNumEntry(QStringLiteral("AM"), QStringLiteral("Menu")), 1);
    QCOMPARE(last.readNumEntry(QStringLiteral("AM"), QStringLiteral("CenterKey")), 1);
}

void TstZConfig::writeKeepsOtherContent()
{
    // Each line has something that a parse and rewrite would lose: comments, no blanks around =,
    // blanks at the end, a line that is no entry, CR-LF ends and a byte that is not UTF-8. Only
    // the lines of the changed keys may differ afterwards.
    const QByteArray original = "# made by hand\r\n"
                                "[AM]\r\n"
                                "Walltype=Default   \r\n"
                                "odd line\r\n"
                                "Top = 5\r\n"
                                "\r\n"
                                "; next\r\n"
                                "[PROGRAMS]\r\n"
                                "Name = caf\xe9\r\n"; // not UTF-8: kept as bytes
    put(file(), original);
    ZConfig config(file());
    QVERIFY(config.writeEntry(QStringLiteral("AM"), QStringLiteral("Top"), 9));
    QVERIFY(config.writeEntry(QStringLiteral("AM"), QStringLiteral("Clock"), "Analog"));
    QVERIFY(config.writeEntry(QStringLiteral("NEW"), QStringLiteral("K"), "v"));
    // Top changes on its own line. Clock goes right behind the last entry of AM, ahead of the
    // empty line and the comment, which stay next to PROGRAMS. NEW is added at the end after an
    // empty line, and the added lines take the CR-LF of the file.
    QCOMPARE(contents(file()),
        QByteArray("# made by hand\r\n"
                   "[AM]\r\n"
                   "Walltype=Default   \r\n"
                   "odd line\r\n"
                   "Top = 9\r\n"
                   "Clock = Analog\r\n"
                   "\r\n"
                   "; next\r\n"
                   "[PROGRAMS]\r\n"
                   "Name = caf\xe9\r\n"
                   "\r\n"
                   "[NEW]\r\n"
                   "K = v\r\n"));

    // A write of the value already there leaves the file alone.
    struct stat before;
    struct stat after;
    // Two marks are compared because a file can be written in two ways: replacing it by a rename
    // gives another inode, and writing into it moves the change time.
    QCOMPARE(::stat(QFile::encodeName(file()).constData(), &before), 0);
    QVERIFY(config.writeEntry(QStringLiteral("AM"), QStringLiteral("Top"), 9));
    // A new object with the text "9" must find the same value that the number 9 left, so this is
    // no change either.
    QVERIFY(ZConfig(file()).writeEntry(QStringLiteral("AM"), QStringLiteral("Top"), "9"));
    QCOMPARE(::stat(QFile::encodeName(file()).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
}

void TstZConfig::rejectsWhatCannotBeStored_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("newline in value") << "A"
                                      << "K"
                                      << "one\ntwo";
    QTest::newRow("CR in value") << "A"
                                 << "K"
                                 << "one\rtwo";
    QTest::newRow("NUL in value") << "A"
                                  << "K" << QStringLiteral("a") + QChar(0);
    QTest::newRow("= in key") << "A"
                              << "K=L"
                              << "v";
    QTest::newRow("empty key") << "A"
                               << ""
                               << "v";
    QTest::newRow("comment key") << "A"
                                 << "#K"
                                 << "v";
    QTest::newRow("spaced key") << "A"
                                << " K"
                                << "v";
    // Written as it stands, this name would end the header line early and put a second header,
    // [B], into the file.
    QTest::newRow("newline in group") << "A\n[B]"
                                      << "K"
                                      << "v";
    // Key and value together would make the line "[X] = ]", which starts with [ and ends with ]
    // like a group header. Neither half shows this alone.
    QTest::newRow("key reads as a group") << "A"
                                          << "[X]"
                                          << "]";
    QTest::newRow("key opens a group") << "A"
                                       << "[X"
                                       << "v";
    // In the unnamed group this key could be the first thing in the file, where its first
    // character would be taken for the file's byte-order mark and the key would read back as "K".
    QTest::newRow("byte-order mark key") << "" << QString(QChar(0xFEFF)) + "K"
                                         << "v";
}

void TstZConfig::rejectsWhatCannotBeStored()
{
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray original = "[A]\nK = old\n";
    put(file(), original);
    ZConfig config(file());
    // This must come before the write that warns. It also makes the warning a requirement, since
    // Qt Test fails a test whose expected message does not arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot store"));
    QVERIFY(!config.writeEntry(group, key, value));
    QCOMPARE(contents(file()), original);
}

void TstZConfig::malformed_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("keys before any group") << QByteArray("A = 1\nB = 2\n");
    QTest::newRow("garbage") << QByteArray("no=\n=no value\n[\n]\n[unclosed\n====\n");
    // One entry far longer than any usual read buffer. The next row has the same size but neither
    // a line end nor an =, so nothing in it closes the header that its first byte opens.
    QTest::newRow("1 MB line") << QByteArray("[L]\nLong = ") + QByteArray(1 << 20, 'x') + "\n";
    QTest::newRow("1 MB line without newline") << QByteArray(1 << 20, '[');
    QTest::newRow("only newlines") << QByteArray(100000, '\n');
    QTest::newRow("CR only") << QByteArray("[A]\rK = v\r");
    QTest::newRow("NUL bytes") << QByteArray("\0\0[A\0]\0\nK\0=\0v\0\0", 15);
    QByteArray binary(4096, '\0');
    // The bytes follow from the index, so each run tests the same content: index 0 gives 13, index
    // 1 gives 252. As 7919 is odd, each run of 256 bytes holds every byte value once, line ends,
    // brackets and NUL among them.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919 + 13) % 256);
    QTest::newRow("binary") << binary;
    QTest::newRow("no final newline") << QByteArray("[A]\nK = v");
}

void TstZConfig::malformed()
{
    QFETCH(QByteArray, text);
    // Whatever comes first, a good group after it still reads, and a write keeps every byte.
    const QByteArray whole = text + "\n[End]\nKey = ok\n";
    put(file(), whole);
    {
        ZConfig config(file());
        QCOMPARE(
            config.readEntry(QStringLiteral("End"), QStringLiteral("Key")), QStringLiteral("ok"));
        QStringList groups;
        config.getGroupsKeyList(groups);
        QVERIFY(groups.contains(QStringLiteral("End")));
        QVERIFY(config.writeEntry(QStringLiteral("End"), QStringLiteral("Added"), 1));
    }
    const QByteArray after = contents(file());
    // Everything up to the good group must be there byte for byte, NULs and lone CRs included. The
    // added key may only come behind it.
    QVERIFY(after.startsWith(text));
    const ZConfig config(file());
    QCOMPARE(config.readEntry(QStringLiteral("End"), QStringLiteral("Key")), QStringLiteral("ok"));
    QCOMPARE(config.readNumEntry(QStringLiteral("End"), QStringLiteral("Added")), 1);
}

void TstZConfig::unreadableFileIsNotOverwritten()
{
    // Root is not held back by the permission bits, so the file would be read and no warning would
    // come.
    if (::geteuid() == 0)
        QSKIP("root reads every file");
    put(file(), "[A]\nK = secret\n");
    QFile::setPermissions(file(), QFileDevice::WriteOwner);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read"));
    ZConfig config(file());
    QCOMPARE(config.readEntry(QStringLiteral("A"), QStringLiteral("K"), "def"), QString("def"));
    // An expected message is used up by the first one that matches, so the failed read before the
    // write in the next line needs its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read"));
    // A write that took the unreadable file for an empty one would leave only L in it and lose K,
    // so it has to be refused.
    QVERIFY(!config.writeEntry(QStringLiteral("A"), QStringLiteral("L"), "v"));
    // The right to read must be back before contents() runs, or it would return nothing whatever
    // the file holds.
    QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(contents(file()), QByteArray("[A]\nK = secret\n"));
}

void TstZConfig::concurrentWriters()
{
    constexpr int Count = 200;
    const QString path = file();
    // Both children are started before either is waited for; waiting for the first one here would
    // make them run in turn and test nothing.
    QProcess *first = startWriter({ "keys", path, "a", QString::number(Count) });
    QProcess *second = startWriter({ "keys", path, "b", QString::number(Count) });
    for (QProcess *p : { first, second }) {
        QVERIFY(p->waitForFinished(90000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    const ZConfig config(path);
    // 400 keys in all. A writer that put back an older copy of the file would erase keys of the
    // other, and the count would be lower.
    QCOMPARE(config.keys(QStringLiteral("W")).size(), 2 * Count);
    for (int i = 0; i < Count; ++i) {
        // The default is -1 because 0 is a real value, that of a0 and b0; a lost first key would
        // otherwise pass.
        QCOMPARE(config.readNumEntry(QStringLiteral("W"), "a" + QString::number(i), -1), i);
        QCOMPARE(config.readNumEntry(QStringLiteral("W"), "b" + QString::number(i), -1), i);
    }
}

// Two processes each add one to a counter 200 times from what they read: a plan reads the
// file under the lock, so no increment is lost, however stale each object's own copy is.
void TstZConfig::plannedChangesNeverLoseEachOther()
{
    constexpr int Count = 200;
    const QString path = file();
    QProcess *first = startWriter({ "count", path, QString::number(Count) });
    QProcess *second = startWriter({ "count", path, QString::number(Count) });
    for (QProcess *p : { first, second }) {
        QVERIFY(p->waitForFinished(90000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    // Each increment that overwrote another would leave the sum below 400.
    QCOMPARE(ZConfig(path).readNumEntry(QStringLiteral("C"), QStringLiteral("N"), -1), 2 * Count);
}

void TstZConfig::changeSeenByNextReader_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("another process replaces the file") << false;
    QTest::newRow("rewritten in place, same size") << true;
}

void TstZConfig::changeSeenByNextReader()
{
    QFETCH(bool, inPlace);
    const QString path = file();
    put(path, "[A]\nK = 0000\n");
    // Several rounds in quick succession: each change keeps the size and comes within the same
    // second, often within the same tick of the file system's clock.
    QString current = QStringLiteral("0000");
    // The digit is repeated four times, so the size stays the same: round 9 writes 9999, round 10
    // writes 0000. Neighbouring rounds differ in every digit, so a value left from the round
    // before cannot pass.
    for (int round = 1; round <= (inPlace ? 30 : 5); ++round) {
        // This read comes before the change on purpose: whatever the program keeps of a file it
        // has read is then filled with the old value, and could wrongly answer the read after the
        // change.
        QCOMPARE(ZConfig(path).readEntry(QStringLiteral("A"), QStringLiteral("K")), current);
        current = QString::number(round % 10).repeated(4);
        if (inPlace) {
            // The same inode and the same size as before, so neither tells that the content is
            // new.
            put(path, "[A]\nK = " + current.toUtf8() + "\n");
        } else {
            QProcess *p = startWriter({ "set", path, "A", "K", current });
            QVERIFY(p->waitForFinished(30000));
            QCOMPARE(p->exitCode(), 0);
        }
        QCOMPARE(ZConfig(path).readEntry(QStringLiteral("A"), QStringLiteral("K")), current);
    }
}

void TstZConfig::killMidWrite()
{
    const QString path = file();
    QProcess *p = startWriter({ "loop", path });
    // Waiting for version 3 makes sure that the child is past its first writes and inside the
    // loop, replacing a file that already holds a full payload.
    QTRY_VERIFY_WITH_TIMEOUT(
        ZConfig(path).readNumEntry(QStringLiteral("Big"), QStringLiteral("Version")) >= 3, 30000);
    p->kill(); // SIGKILL, wherever the writer stands
    QVERIFY(p->waitForFinished(10000));

    // The file is one whole version: a torn one would end inside the payload.
    const ZConfig config(path);
    const QString payload = config.readEntry(QStringLiteral("Big"), QStringLiteral("Payload"));
    // The length is checked first because a failure returns here, and front() in the next line
    // needs a payload that is not empty.
    QCOMPARE(payload.size(), PayloadSize);
    QCOMPARE(payload, QString(PayloadSize, payload.front()));
    QVERIFY(config.readNumEntry(QStringLiteral("Big"), QStringLiteral("Version")) >= 3);
    QCOMPARE(config.readNumEntry(QStringLiteral("Tail"), QStringLiteral("End")), 1);

    // The killed writer held no lock that outlives it.
    ZConfig after(path);
    // A write needs the lock, so this one would not succeed if the killed process still held it.
    QVERIFY(after.writeEntry(QStringLiteral("Big"), QStringLiteral("Done"), 1));
}

void TstZConfig::batch_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("changes"); // "set G K V" or "remove G K"
    QTest::addColumn<bool>("committed");
    QTest::addColumn<QByteArray>("after");
    // The changes give A = 2 and B = 3 on their own lines, take out C, and add Q behind an empty
    // line. B gets the value that C had, as when entries move up one place in a list.
    QTest::newRow("writes and removals in order")
        << QByteArray("[P]\nA = 1\nB = 2\nC = 3\n")
        << QStringList { "set P A 2", "set P B 3", "remove P C", "set Q N 5" } << true
        << QByteArray("[P]\nA = 2\nB = 3\n\n[Q]\nN = 5\n");
    QTest::newRow("a later change of the same key wins")
        << QByteArray("[P]\nA = 1\n") << QStringList { "set P A 2", "remove P A", "set P A 3" }
        << true << QByteArray("[P]\nA = 3\n");
    // Setting the value already there and removing a key that does not exist count as done, so the
    // commit still returns true.
    QTest::newRow("nothing to change leaves the file as it is")
        << QByteArray("[P]\nA = 1\n") << QStringList { "set P A 1", "remove P Z" } << true
        << QByteArray("[P]\nA = 1\n");
    // The first change could be stored, yet A must stay 1: a batch is taken as a whole or not at
    // all.
    QTest::newRow("one value that cannot be stored refuses all")
        << QByteArray("[P]\nA = 1\n") << QStringList { "set P A 2", "set P B two\nlines" } << false
        << QByteArray("[P]\nA = 1\n");
    QTest::newRow("an empty batch")
        << QByteArray("[P]\nA = 1\n") << QStringList() << true << QByteArray("[P]\nA = 1\n");
}

void TstZConfig::batch()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, changes);
    QFETCH(bool, committed);
    QFETCH(QByteArray, after);
    put(file(), before);
    ZConfig::Batch batch;
    for (const QString &change : changes) {
        // The words from the fourth on are joined again, so a value may hold blanks, but a group
        // or key name in a row may not. The value "two\nlines" has no blank and arrives as one
        // word.
        const QStringList w = change.split(QLatin1Char(' '));
        if (w[0] == QLatin1String("set"))
            batch.writeEntry(w[1], w[2], w.mid(3).join(QLatin1Char(' ')));
        else
            batch.removeEntry(w[1], w[2]);
    }
    if (!committed)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot store"));
    ZConfig config(file());
    QCOMPARE(config.commit(batch), committed);
    QCOMPARE(contents(file()), after);
    // The object reads what it committed.
    const ZConfig fresh(file());
    // The keys come from the new object, so the list is what the file holds. The committing object
    // must give the same value for each of them.
    for (const QString &key : fresh.keys(QStringLiteral("P")))
        QCOMPARE(config.readEntry(QStringLiteral("P"), key), fresh.readEntry("P", key));
}

// A batch stands for entries that only make sense together (a list with its count): another
// process reads them all of one version, and a writer killed mid-way leaves one version.
void TstZConfig::readerNeverSeesHalfABatch()
{
    constexpr int Count = 20;
    const QString path = file();
    QProcess *p = startWriter({ "batch", path, QString::number(Count) });
    // Reads all the keys through one object and checks that they belong together; a new object for
    // each key could meet several versions. The result is stored only if the numbered keys agree.
    // With no file yet, every read gives -1 and the check passes with version -1, so the first
    // wait also asks for at least 1.
    auto oneVersion = [&](int *version) {
        const ZConfig config(path);
        const int first = config.readNumEntry(QStringLiteral("B"), QStringLiteral("K1"), -1);
        for (int i = 2; i <= Count; ++i) {
            if (config.readNumEntry(QStringLiteral("B"), QStringLiteral("K%1").arg(i), -1) != first)
                return false;
        }
        const int extra = config.readNumEntry(QStringLiteral("B"), QStringLiteral("Extra"), -1);
        *version = first;
        // Extra tells whether the removals of a batch came with its writes. Version 7 must have
        // Extra = 7; version 8 must have no Extra, which reads as -1.
        return first % 2 ? extra == first : extra == -1;
    };
    int version = 0;
    QTRY_VERIFY_WITH_TIMEOUT(oneVersion(&version) && version >= 1, 30000);
    int seen = version;
    QElapsedTimer time;
    time.start();
    // The reader need not meet each version: the writer may finish several between two reads, or
    // none. The loop therefore ends by version number and not by the count of reads.
    while (seen < version + 50) {
        // Without this check, the loop would never end if the child stopped, since the version
        // would no longer rise.
        QVERIFY2(p->state() == QProcess::Running && time.elapsed() < 60000, "the writer stopped");
        int now = 0;
        QVERIFY2(oneVersion(&now), "a reader saw a half-written batch");
        // Equal is allowed, as the same version may be read twice, but a step back would mean that
        // an older file had returned.
        QVERIFY(now >= seen);
        seen = now;
    }
    p->kill();
    QVERIFY(p->waitForFinished(10000));
    // Here the file is read after the kill, wherever in a commit the writer was; it must hold one
    // version with a matching Extra.
    QVERIFY(oneVersion(&version));
}

void TstZConfig::orphanedTempFilesRemoved()
{
    // What a writer killed between writing its temporary file and renaming it leaves.
    const QString path = file();
    put(path, "[A]\nK = v\n");
    const QString dir = QFileInfo(path).absolutePath();
    // Both names have the form that the clean-up takes for its own: a dot, the name of this
    // settings file, ".tmp-" and six characters.
    const QStringList orphans = { ".test.cfg.tmp-a1b2c3", ".test.cfg.tmp-zzzzzz" };
    // Each of these misses the form by one part: eight characters at the end, the name of another
    // settings file, or no temporary name at all. Deleting them would destroy files that do not
    // belong to this writer.
    const QStringList others
        = { ".test.cfg.tmp-long1234", ".other.cfg.tmp-a1b2c3", "test.cfg.bak" };
    for (const QString &name : orphans + others)
        put(dir + '/' + name, "left over");

    // An ordinary write has to do the clean-up; no call of its own exists for it in this test.
    QVERIFY(ZConfig(path).writeEntry(QStringLiteral("A"), QStringLiteral("L"), 1));
    for (const QString &name : orphans)
        QVERIFY2(!QFile::exists(dir + '/' + name), qPrintable(name));
    for (const QString &name : others)
        QVERIFY2(QFile::exists(dir + '/' + name), qPrintable(name));
    // And the writer leaves none of its own.
    const QStringList left = QDir(dir).entryList({ ".test.cfg.tmp-*" }, QDir::Hidden | QDir::Files);
    QCOMPARE(left, QStringList { ".test.cfg.tmp-long1234" });
}

void TstZConfig::byteOrderMark()
{
    // A skin saved by an editor that starts its files with a UTF-8 byte-order mark.
    const QByteArray bom = "\xEF\xBB\xBF";
    // If the mark were taken as part of the first line, that line would not start with [, and
    // neither SCREEN nor its key would be found.
    put(file(), bom + "[SCREEN]\r\nIcons = Left\r\n");
    ZConfig config(file());
    QCOMPARE(config.readEntry(QStringLiteral("SCREEN"), QStringLiteral("Icons")),
        QStringLiteral("Left"));
    QStringList groups;
    config.getGroupsKeyList(groups);
    QCOMPARE(groups, QStringList { "SCREEN" });

    QVERIFY(config.writeEntry(QStringLiteral("SCREEN"), QStringLiteral("Notes"), "Yes"));
    // The mark stays in front, once, and the new line takes the CR-LF of the lines before it.
    QCOMPARE(contents(file()), bom + "[SCREEN]\r\nIcons = Left\r\nNotes = Yes\r\n");

    // A file that is only the mark reads as empty and takes new keys behind it.
    put(file(), bom);
    QVERIFY(ZConfig(file()).writeEntry(QStringLiteral("A"), QStringLiteral("K"), 1));
    // With no line in the file to follow, the new ones end in a plain line feed. No empty line is
    // put before the group, as nothing but the mark stands ahead of it.
    QCOMPARE(contents(file()), bom + "[A]\nK = 1\n");
}

void TstZConfig::manyGroupsInProportion()
{
    // A registry a memory card could bring: 200 000 small groups.
    constexpr int Groups = 200000;
    // A group such as number 123456 takes 27 bytes: 12 for its header line and 15 for its entry.
    QByteArray text;
    for (int i = 0; i < Groups; ++i)
        text += "[App" + QByteArray::number(i) + "]\nName = n" + QByteArray::number(i) + '\n';
    put(file(), text);

    // Measured after the text is built, so that the text is in both figures and drops out of the
    // difference.
    const size_t before = allocatedBytes();
    {
        const ZConfig config(file());
        const size_t used = allocatedBytes() - before;
        // Ten times the file size leaves about 270 bytes for a group of 27. A fixed cost of some
        // hundreds of bytes for each small group would go past this, which is how memory out of
        // proportion shows. The object is still alive here, so its content is counted.
        QVERIFY2(used <= size_t(text.size()) * 10,
            qPrintable(QStringLiteral("%1 bytes for a file of %2").arg(used).arg(text.size())));
        QCOMPARE(config.readEntry(QStringLiteral("App123456"), QStringLiteral("Name")),
            QStringLiteral("n123456"));
        QStringList groups;
        config.getGroupsKeyList(groups);
        QCOMPARE(groups.size(), Groups);
    }
}

int main(int argc, char **argv)
{
    // The application object is made before the branch because both sides need it: the child takes
    // its arguments from it, and startWriter() asks it for the path of this binary.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child must leave here, before any test is run; otherwise each writer would run the whole
    // suite and start writers of its own. mid(2) drops the program name and "--writer", so the
    // mode becomes the first argument of runWriter().
    if (args.value(1) == QLatin1String("--writer"))
        return runWriter(args.mid(2));
    TstZConfig test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}

#include "tst_zconfig.moc"
