// The unlock popup: what it shows, and how each key and a move of the slider end its run.

#include "phonetheme.h"
#include "testmain.h"
#include "zapplication.h"
#include "zlock.h"
#include "zsoftkey.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

class TestZLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void look();
    void result_data();
    void result();

private:
    QString languagePath() const { return m_dir.filePath(QStringLiteral("en-us")); }
    QTemporaryDir m_dir;
};

void TestZLock::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile file(languagePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[COMMON]\nMENU_ACCEPT = Accept\nMENU_CANCEL = Cancel\n"
               "[TEXT]\nUNLOCK_TITLE = Keypad locked\nUNLOCK_TEXT = Press Accept to unlock.\n");
}

void TestZLock::look()
{
    zLock popup(languagePath());
    QCOMPARE(popup.title(), QStringLiteral("Keypad locked"));
    QCOMPARE(popup.instructText(), QStringLiteral("Press Accept to unlock."));
    QCOMPARE(popup.softKey()->text(ZSoftKey::LEFT), QStringLiteral("Accept"));
    QCOMPARE(popup.softKey()->text(ZSoftKey::RIGHT), QString());
    QCOMPARE(popup.languageFile(), languagePath());

    // The box is drawn in the theme's popup colour, under its title bar.
    popup.show();
    const QImage shot = popup.grab().toImage();
    const QColor below = shot.pixelColor(4, shot.height() - popup.softKey()->height() - 6);
    QCOMPARE(below, Ezx::PhoneTheme::current().popup);

    // A missing language file leaves the texts empty, not the popup broken.
    zLock bare(m_dir.filePath(QStringLiteral("none")));
    QCOMPARE(bare.title(), QString());
    QCOMPARE(bare.softKey()->text(ZSoftKey::LEFT), QString());
}

void TestZLock::result_data()
{
    QTest::addColumn<int>("key"); // 0: the slider moves instead
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("expected");

    QTest::newRow("left soft key unlocks") << int(Qt::Key_F9) << 0 << 1;
    QTest::newRow("digit") << int(Qt::Key_5) << 0 << 0;
    QTest::newRow("arrow") << int(Qt::Key_Down) << 0 << 0;
    QTest::newRow("centre key") << int(Qt::Key_Return) << 0 << 0;
    QTest::newRow("right soft key") << int(Qt::Key_F11) << 0 << 0;
    QTest::newRow("hang-up key") << int(Qt::Key_F2) << 0 << 0;
    QTest::newRow("slider opened") << 0 << 0 << 0;
    QTest::newRow("slider closed") << 0 << 1 << 0;
}

void TestZLock::result()
{
    QFETCH(int, key);
    QFETCH(int, slider);
    QFETCH(int, expected);

    zLock popup(languagePath());
    QTimer::singleShot(0, &popup, [&] {
        if (key == 0) {
            Q_EMIT static_cast<ZApplication *>(QCoreApplication::instance())
                ->sliderStatusChanged(slider);
            return;
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&popup, &press);
    });
    // Nothing else closes it: a run that did not end fails here instead of hanging.
    QTimer::singleShot(5000, &popup, [&popup] { popup.done(-1); });
    QCOMPARE(popup.exec(), expected);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("EZX_ROOT", root.path().toUtf8());
    qputenv("EZX_APP_NAME", "Sorbenix");
    ZApplication app(argc, argv);
    TestZLock test;
    return TestMain::exec(&test, argc, argv);
}

#include "tst_zlock.moc"
