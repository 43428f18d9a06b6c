// The build's copy of the program directory's files (app/copydata.cmake): new and changed
// shipped files arrive, while what a user added or edited in the copy stays.

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &path, const QByteArray &content, const QDateTime &time)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    // Set once the content is written: closing the file would stamp it anew.
    QVERIFY(file.open(QIODevice::Append));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestCopyData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void userFilesSurviveACopy();
};

void TestCopyData::userFilesSurviveACopy()
{
    QTemporaryDir tmp;
    const QString data = tmp.filePath(QStringLiteral("data"));
    const QString bin = tmp.filePath(QStringLiteral("bin"));
    // Shipped an hour ago; the edits below come after the first copy, which is stamped now.
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
    const QDateTime later = QDateTime::currentDateTime().addSecs(600);
    const auto copy = [&] {
        return QProcess::execute(QStringLiteral(CMAKE_COMMAND),
            { QStringLiteral("-DSOURCE=") + data, QStringLiteral("-DDESTINATION=") + bin,
                QStringLiteral("-P"), QStringLiteral(COPY_SCRIPT) });
    };

    writeFile(data + QStringLiteral("/screen/01/settings.cfg"), "shipped", earlier);
    writeFile(data + QStringLiteral("/screen/02/settings.cfg"), "shipped", earlier);
    QCOMPARE(copy(), 0);
    QCOMPARE(readFile(bin + QStringLiteral("/screen/01/settings.cfg")), QByteArray("shipped"));

    // The user edits skin 01 in the copy and adds skin 10; skin 02 changes in the repository.
    writeFile(bin + QStringLiteral("/screen/01/settings.cfg"), "edited", later);
    writeFile(bin + QStringLiteral("/screen/10/settings.cfg"), "own", later);
    writeFile(data + QStringLiteral("/screen/02/settings.cfg"), "shipped again", later);
    writeFile(data + QStringLiteral("/screen/03/settings.cfg"), "new", earlier);
    QCOMPARE(copy(), 0);
    QCOMPARE(readFile(bin + QStringLiteral("/screen/01/settings.cfg")), QByteArray("edited"));
    QCOMPARE(readFile(bin + QStringLiteral("/screen/10/settings.cfg")), QByteArray("own"));
    QCOMPARE(
        readFile(bin + QStringLiteral("/screen/02/settings.cfg")), QByteArray("shipped again"));
    QCOMPARE(readFile(bin + QStringLiteral("/screen/03/settings.cfg")), QByteArray("new"));
}

SORBENIX_TEST_GUILESS_MAIN(TestCopyData)

#include "tst_copydata.moc"
