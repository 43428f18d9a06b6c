// ./run refuses what would give a phone nobody can see: a VNC port that something already
// answers on is named, and ./run ends with exit 2 before it builds or starts anything.

#include "testmain.h"

#include <QProcess>
#include <QTcpServer>
#include <QTest>

class TestE2eRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takenVncPortIsRefused();
};

void TestE2eRun::takenVncPortIsRefused()
{
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::Any));
    const QString port = QString::number(holder.serverPort());

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SORBENIX_BUILD"), QStringLiteral(BUILD_DIR));
    run.setProcessEnvironment(env);
    run.start(QStringLiteral(RUN_SCRIPT), { QStringLiteral("--vnc"), port });
    QVERIFY(run.waitForStarted(5000));
    if (!run.waitForFinished(20000)) {
        run.kill();
        run.waitForFinished();
        QFAIL("./run went on with a taken port");
    }
    const QByteArray err = run.readAllStandardError();
    QCOMPARE(run.exitCode(), 2);
    QVERIFY2(err.contains("port " + port.toUtf8() + " is in use"), err);
    QVERIFY2(!run.readAllStandardOutput().contains("building"), "./run built first");
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eRun)
#include "tst_e2e_run.moc"
