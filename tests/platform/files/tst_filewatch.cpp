// The file watch: every way a file can change moves its version at once, before any event loop
// runs, and nothing else does; files the kernel does not report on have no version, and a
// stamp taken while nothing changed costs no stat.

#include "filestamp.h"
#include "filewatch.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <unistd.h>

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

} // namespace

class TestFileWatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void changesMoveTheVersion_data();
    void changesMoveTheVersion();
    void unwatchedFilesHaveNoVersion();
    void steadyStampsStatNothing();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }
};

void TestFileWatch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(write(path("a.cfg"), "[A]\nKey = 1\n"));
    QVERIFY(write(path("other.cfg"), "x"));
}

void TestFileWatch::changesMoveTheVersion_data()
{
    QTest::addColumn<std::function<bool(const QString &)>>("change");
    QTest::addColumn<bool>("moves");
    using Change = std::function<bool(const QString &)>;
    QTest::newRow("nothing") << Change([](const QString &) { return true; }) << false;
    QTest::newRow("another file of the folder")
        << Change([](const QString &dir) { return write(dir + "/other.cfg", "y"); }) << false;
    QTest::newRow("rewritten in place, same size")
        << Change([](const QString &dir) { return write(dir + "/a.cfg", "[A]\nKey = 2\n"); })
        << true;
    QTest::newRow("replaced by a rename") << Change([](const QString &dir) {
        return write(dir + "/new", "[A]\n")
            && ::rename(qPrintable(dir + "/new"), qPrintable(dir + "/a.cfg")) == 0;
    }) << true;
    QTest::newRow("removed") << Change([](const QString &dir) {
        return QFile::remove(dir + "/a.cfg");
    }) << true;
    QTest::newRow("turned into a link") << Change([](const QString &dir) {
        return QFile::remove(dir + "/a.cfg") && QFile::link(dir + "/other.cfg", dir + "/a.cfg");
    }) << true;
    // What another watch of the program reported first: its readers look at the file.
    QTest::newRow("another watch told of it") << Change([](const QString &dir) {
        Ezx::FileWatch::noteChange(dir + "/a.cfg");
        return true;
    }) << true;
    QTest::newRow("another watch told of its folder") << Change([](const QString &dir) {
        Ezx::FileWatch::noteChange(dir + "/");
        return true;
    }) << true;
    QTest::newRow("another watch told of another file") << Change([](const QString &dir) {
        Ezx::FileWatch::noteChange(dir + "/other.cfg");
        return true;
    }) << false;
    QTest::newRow("its folder replaced") << Change([](const QString &dir) {
        return QDir(dir).removeRecursively() && QDir().mkpath(dir)
            && write(dir + "/a.cfg", "[A]\nKey = 1\n");
    }) << true;
}

// The change is seen by the very next question, with no event loop in between, as a reader in
// another process would be.
void TestFileWatch::changesMoveTheVersion()
{
    QFETCH(std::function<bool(const QString &)>, change);
    QFETCH(bool, moves);
    const QString file = path("a.cfg");
    const quint64 before = Ezx::FileWatch::version(file);
    QVERIFY(before != 0);
    QCOMPARE(Ezx::FileWatch::version(file), before);
    QVERIFY(change(m_dir->path()));
    QCOMPARE(Ezx::FileWatch::version(file) != before, moves);
}

void TestFileWatch::unwatchedFilesHaveNoVersion()
{
    // A kernel figure changes without the kernel telling; a link's target lies elsewhere; a
    // missing folder has nothing to watch.
    QVERIFY(QFile::link(path("other.cfg"), path("link.cfg")));
    for (const QString &file : { QStringLiteral("/proc/meminfo"), path("link.cfg"),
             path("missing/a.cfg"), QStringLiteral("relative.cfg") })
        QVERIFY2(Ezx::FileWatch::version(file) == 0, qPrintable(file));
}

void TestFileWatch::steadyStampsStatNothing()
{
    const QString file = path("a.cfg");
    const Ezx::FileStamp first = Ezx::FileStamp::of(file);
    QVERIFY(first.exists && first.regular);
    const quint64 stats = Ezx::FileWatch::statsMade();
    QCOMPARE(Ezx::FileStamp::of(file), first);
    QCOMPARE(Ezx::FileWatch::statsMade(), stats);
    QVERIFY(write(file, "[A]\nKey = 22\n"));
    const Ezx::FileStamp changed = Ezx::FileStamp::of(file);
    QVERIFY(changed != first);
    QVERIFY(Ezx::FileWatch::statsMade() > stats);
}

SORBENIX_TEST_APPLESS_MAIN(TestFileWatch)
#include "tst_filewatch.moc"
