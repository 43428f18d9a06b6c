// Every recorded session of tests/sessions replayed on a phone of its own: the idle screen
// says what it said when the session was recorded.

#include "sessionfiles.h"
#include "testmain.h"

#include <QTest>

class TestE2eSessions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysTheSame_data();
    void replaysTheSame();
};

void TestE2eSessions::replaysTheSame_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = QDir(QStringLiteral(SESSIONS))
                                  .entryList({ QStringLiteral("*.rec") }, QDir::Files, QDir::Name);
    QVERIFY2(files.size() >= 4, qPrintable(files.join(' ')));
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << sessionPath(file);
}

void TestE2eSessions::replaysTheSame()
{
    QFETCH(QString, file);
    const ReplayRun run = replay({ file, QStringLiteral("--as-fast-as-possible") });
    QVERIFY2(run.status == 0, run.out + run.err);
    QVERIFY2(run.out.startsWith("no difference"), run.out);
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eSessions)

#include "tst_e2e_sessions.moc"
