// The one door's safe writer as the tools use it for their own files (screenshots, gallery
// pages and pictures): a link in the folder is replaced, never written through, and a write that
// runs out of room leaves the old file or none, never a torn one and no temporary file.

#include "devicefile.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// While one lives, files of this process cannot grow past a few bytes, as on a full disk.
struct FullDisk
{
    rlimit before {};
    void (*handler)(int) = nullptr;
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &before);
        handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
    }
};

} // namespace

class TestDeviceFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void replaceWritesOnlyItsName_data();
    void replaceWritesOnlyItsName();
};

void TestDeviceFile::replaceWritesOnlyItsName_data()
{
    QTest::addColumn<QString>("before"); // none, file, link
    QTest::addColumn<bool>("full");
    QTest::newRow("new file") << "none" << false;
    QTest::newRow("old file") << "file" << false;
    QTest::newRow("link to another file") << "link" << false;
    QTest::newRow("new file, disk full") << "none" << true;
    QTest::newRow("old file, disk full") << "file" << true;
    QTest::newRow("link, disk full") << "link" << true;
}

void TestDeviceFile::replaceWritesOnlyItsName()
{
    QFETCH(QString, before);
    QFETCH(bool, full);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    const QString other = dir.filePath(QStringLiteral("other"));
    writeFile(other, "other");
    if (before == QLatin1String("file"))
        writeFile(path, "old");
    if (before == QLatin1String("link"))
        QVERIFY(QFile::link(other, path));
    const QByteArray picture(4096, 'p');

    QString error;
    bool written = false;
    {
        std::unique_ptr<FullDisk> disk = full ? std::make_unique<FullDisk>() : nullptr;
        written = Ezx::DeviceFile::replace(path, picture, false, &error);
    }
    QCOMPARE(written, !full);
    QCOMPARE(contentOf(other), QByteArray("other"));
    if (full) {
        QVERIFY(!error.isEmpty());
        const QByteArray old = before == QLatin1String("file") ? QByteArray("old")
            : before == QLatin1String("link")                  ? QByteArray("other")
                                                               : QByteArray("<none>");
        QCOMPARE(contentOf(path), old);
    } else {
        QCOMPARE(contentOf(path), picture);
        QVERIFY(!QFileInfo(path).isSymLink());
    }
    // Nothing else is left in the folder: no temporary file, torn or whole.
    QStringList expected = { QStringLiteral("other") };
    if (!full || before != QLatin1String("none"))
        expected.append(QStringLiteral("shot.png"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), expected);
}

SORBENIX_TEST_APPLESS_MAIN(TestDeviceFile)

#include "tst_devicefile.moc"
