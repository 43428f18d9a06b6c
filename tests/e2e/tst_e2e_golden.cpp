// The golden screens of tests/golden/ against this build: scripts/golden.sh --verify takes the
// same pictures on private phones and compares them pixel by pixel. A change of the look fails
// here with the report's path; scripts/golden.sh re-records after an intended one.

#include "testmain.h"
#include "testprogram.h"

#include <QProcess>
#include <QTest>

#include <cstdio>

class TestE2eGolden : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shippedLookMatchesTheGoldenScreens();
};

void TestE2eGolden::shippedLookMatchesTheGoldenScreens()
{
    QProcess golden;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SORBENIX_BUILD"), QStringLiteral(BUILD_DIR));
    golden.setProcessEnvironment(env);
    golden.setProcessChannelMode(QProcess::MergedChannels);
    golden.start(QStringLiteral(GOLDEN_SCRIPT),
        { QStringLiteral("--verify"), QStringLiteral(BUILD_DIR "/golden-report") });
    QVERIFY(golden.waitForFinished(TestSupport::scaledMs(110000)));
    const QByteArray output = golden.readAll();
    if (golden.exitStatus() == QProcess::NormalExit && golden.exitCode() == 0)
        return;
    // The whole run, then its verdict: the message of a failure holds only so much.
    std::fwrite(output.constData(), 1, size_t(output.size()), stderr);
    QByteArray verdict;
    for (const QByteArray &line : output.split('\n')) {
        if (!line.startsWith("gallery: [") && !line.startsWith("gallery: skipped"))
            verdict += line + '\n';
    }
    QFAIL(verdict.right(700)
        + "The look changed: see the report. If the change is meant, re-record with "
          "scripts/golden.sh and commit tests/golden/ with it.");
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eGolden)

#include "tst_e2e_golden.moc"
