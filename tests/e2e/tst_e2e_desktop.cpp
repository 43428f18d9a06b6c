// The real programs on a bus of their own: the demo phone copied to a fresh device root,
// "ezxphone serve" as the platform and "sorbenix" from the build's bin folder (so its program
// directory has the shipped files). What the screenshot shows, what crosses the bus, and that
// both stop cleanly.

#include "demophone.h"
#include "testmain.h"

#include <QImage>
#include <QTest>

#include <memory>

namespace {

// Pixels that differ strongly from their right neighbour: the edges of text and icons, which
// a wallpaper's gradients and a flat fill do not have.
int edgesIn(const QImage &image, int top, int bottom)
{
    int edges = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x + 1 < image.width(); ++x) {
            const QColor a = image.pixelColor(x, y);
            const QColor b = image.pixelColor(x + 1, y);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue())
                > 150)
                ++edges;
        }
    }
    return edges;
}

} // namespace

class TestE2eDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void screenshotShowsTheDesktop();
    void keysKeepTheDesktopUp();
    void voiceKeyCrossesTheBus();

private:
    QImage screenshot() { return m_phone->screenshot(); }
    void stopBoth();

    std::unique_ptr<DemoPhone> m_phone;
};

void TestE2eDesktop::initTestCase()
{
    DemoPhone::checkHost();
}

void TestE2eDesktop::init()
{
    m_phone = std::make_unique<DemoPhone>();
    m_phone->start();
}

void TestE2eDesktop::cleanup()
{
    stopBoth();
    m_phone.reset();
}

// Both end cleanly: the idle screen leaves main() normally on the platform's quit().
void TestE2eDesktop::stopBoth()
{
    PhoneProgram &sorbenix = m_phone->sorbenix;
    if (sorbenix.running()) {
        QByteArray err;
        QCOMPARE(m_phone->ezxphone(
                     { QStringLiteral("app"), QStringLiteral("stop"), QStringLiteral("Sorbenix") },
                     nullptr, &err),
            0);
        QVERIFY2(sorbenix.ended(), err);
        sorbenix.pump();
        QCOMPARE(sorbenix.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(sorbenix.process.exitCode() == 0, sorbenix.err);
        QVERIFY(!QCopChannel::isRegistered(QLatin1String(DemoPhone::AppChannel)));
    }
    PhoneProgram &serve = m_phone->serve;
    if (serve.running()) {
        serve.process.terminate();
        QVERIFY(serve.process.waitForFinished(10000));
        QCOMPARE(serve.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(serve.process.exitCode(), 0);
    }
}

void TestE2eDesktop::screenshotShowsTheDesktop()
{
    const QImage shot = screenshot();
    QCOMPARE(shot.size(), QSize(240, 320));
    // The header (signal, battery, time) on top and the soft keys' texts at the bottom.
    const int header = edgesIn(shot, 0, 24);
    const int softKeys = edgesIn(shot, 290, 320);
    QVERIFY2(header > 20, qPrintable(QString::number(header)));
    QVERIFY2(softKeys > 20, qPrintable(QString::number(softKeys)));
    // Between them, the wallpaper: neither black nor one flat colour.
    QVERIFY(shot.pixelColor(120, 150) != QColor(Qt::black));
    QVERIFY(shot.pixelColor(10, 150) != shot.pixelColor(120, 250));
}

void TestE2eDesktop::keysKeepTheDesktopUp()
{
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("key"), QStringLiteral("F9") }), 0);
    QCOMPARE(screenshot().size(), QSize(240, 320));
    QVERIFY(m_phone->sorbenix.running());
    // Whatever the soft key opened closes again with the cancel key.
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("key"), QStringLiteral("F2") }), 0);
    QCOMPARE(screenshot().size(), QSize(240, 320));
    QVERIFY(m_phone->sorbenix.running());
}

void TestE2eDesktop::voiceKeyCrossesTheBus()
{
    // The voice key typed into the idle screen leaves it as the phone's hard-key broadcast.
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("key"), QStringLiteral("F6") }), 0);
    QVERIFY2(
        m_phone->serve.printed("/hardkey/bc keyMsg(int,int) int:4149 int:1"), m_phone->serve.out);
    QVERIFY2(
        m_phone->serve.printed("/hardkey/bc keyMsg(int,int) int:4149 int:0"), m_phone->serve.out);
    QVERIFY(m_phone->sorbenix.running());
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eDesktop)

#include "tst_e2e_desktop.moc"
