// "ezxphone gallery" on its private phones: a gallery of the standard layout is whole and comes
// out the same twice (read pixel by pixel here), a skin picture changed by as little as one
// colour channel of one pixel fails the verify for exactly the states that show it, with the
// changed pixels where the picture is drawn, bad arguments fail with exit 2, and --live pictures
// a running phone and leaves it as it was.

#include "demophone.h"
#include "filetree.h"
#include "gallery.h"
#include "pixeldifference.h"
#include "testmain.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <set>
#include <unistd.h>

namespace {

const QRgb ChangedMark = qRgb(255, 0, 255);

// Different colours in a picture, up to a bound: a blank screen has one or two.
int colours(const QImage &image)
{
    std::set<QRgb> seen;
    for (int y = 0; y < image.height() && seen.size() < 64; ++y) {
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y));
    }
    return int(seen.size());
}

QRect markedArea(const QImage &image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == ChangedMark)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

QStringList pictures(const QString &dir)
{
    return QDir(dir).entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name);
}

} // namespace

class TestE2eGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void standardGalleryIsWholeAndRepeats();
    void changedSkinPictureFailsItsStates_data();
    void changedSkinPictureFailsItsStates();
    void liveGalleryLeavesThePhoneAsItWas();
    void phoneOfItsOwnShowsItsSetup();
    void badArguments_data();
    void badArguments();
    void plantedLinksAreReplaced_data();
    void plantedLinksAreReplaced();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestE2eGallery::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFileInfo(QStringLiteral(EZXPHONE)).isExecutable());
}

void TestE2eGallery::standardGalleryIsWholeAndRepeats()
{
    const QStringList choice = { QStringLiteral("standard"), QStringLiteral("--theme"),
        QStringLiteral("Sky"), QStringLiteral("--language"), QStringLiteral("en-us") };
    const GalleryRun first = GalleryRun::of(choice + QStringList { "--out", path("first") });
    QVERIFY2(first.status == 0, first.all());

    // Eight bar positions and styles, twenty-five popups, menus, dialogs, choosers and notices
    // over the standard layout, the music player with and without a cover, and three programs
    // in front on the window server; album art it has none.
    const QStringList names = pictures(path("first"));
    QCOMPARE(names.size(), 38);
    QCOMPARE(first.out.count("gallery: ["), 38);
    QVERIFY2(first.out.contains("gallery: skipped album-art-standard_Sky_en-us: "), first.out);
    for (const QString &name : names) {
        const QImage image(path("first/") + name);
        QCOMPARE(image.size(), QSize(240, 320));
        QVERIFY2(colours(image) > 16, qPrintable(name));
    }
    QFile index(path("first/index.html"));
    QVERIFY(index.open(QIODevice::ReadOnly));
    QCOMPARE(index.readAll().count("<img "), 38);

    // The second gallery is the first, pixel for pixel: as its verify says, and as read here.
    const GalleryRun second = GalleryRun::of(
        choice + QStringList { "--verify", path("first"), "--out", path("second") });
    QVERIFY2(second.status == 0, second.all());
    QVERIFY2(second.out.contains("gallery: 38 match, 0 differ"), second.out);
    QCOMPARE(pictures(path("second")), names);
    for (const QString &name : names) {
        const QImage a(path("first/") + name);
        const QImage b(path("second/") + name);
        QVERIFY(!a.isNull() && !b.isNull());
        const QPoint at = TestSupport::firstDifference(a, b);
        QVERIFY2(at == QPoint(-1, -1),
            qPrintable(QStringLiteral("%1 differs at %2,%3").arg(name).arg(at.x()).arg(at.y())));
    }
}

void TestE2eGallery::changedSkinPictureFailsItsStates_data()
{
    // On the clock face of skin 03: a square painted over, one pixel in another colour, one
    // colour channel of one pixel a step off.
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("oneStep");
    QTest::newRow("a square") << QRect(55, 55, 40, 40) << false;
    // A pixel the screen shows as the picture has it (no hand over it): found below.
    QTest::newRow("one pixel") << QRect() << false;
    QTest::newRow("one colour channel") << QRect() << true;
}

void TestE2eGallery::changedSkinPictureFailsItsStates()
{
    QFETCH(QRect, area);
    QFETCH(bool, oneStep);
    const QStringList sky = { QStringLiteral("--theme"), QStringLiteral("Sky"),
        QStringLiteral("--language"), QStringLiteral("en-us") };
    // One golden set for the rows.
    if (!QFileInfo(path("golden")).isDir()) {
        const GalleryRun recorded
            = GalleryRun::of(QStringList { "01", "03", "--record", path("golden") } + sky);
        QVERIFY2(recorded.status == 0, recorded.all());
    }
    QCOMPARE(pictures(path("golden")).size(), 7);

    // Skin 03 as a folder of its own, its clock face changed.
    const QString row
        = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString edited = path(QStringLiteral("edited-%1/03").arg(row));
    const QString out = path(QStringLiteral("out-%1").arg(row));
    QVERIFY(TestSupport::copyTree(
        programDir() + QStringLiteral("/screen/03"), edited, TestSupport::Links::Keep));
    QImage face(edited + QStringLiteral("/face.png"));
    QVERIFY(!face.isNull());
    face = face.convertToFormat(QImage::Format_ARGB32);
    // Where the skin draws its face: (45, 8) below the header.
    const QPoint faceAt(45, 8 + 24);
    if (area.isNull()) {
        const QImage shown
            = QImage(path("golden/skin-03_Sky_en-us.png")).convertToFormat(QImage::Format_ARGB32);
        for (int y = 20; y < face.height() && area.isNull(); ++y) {
            for (int x = 20; x < face.width() && area.isNull(); ++x) {
                if (qAlpha(face.pixel(x, y)) == 255
                    && shown.pixel(faceAt + QPoint(x, y)) == face.pixel(x, y))
                    area = QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!area.isNull());
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb was = face.pixel(x, y);
            // Opaque there, so the screen shows the picture's own colour.
            QCOMPARE(qAlpha(was), 255);
            face.setPixel(
                x, y, oneStep ? qRgb(qRed(was), qGreen(was), qBlue(was) ^ 1) : qRgb(0, 160, 0));
        }
    }
    QVERIFY(face.save(edited + QStringLiteral("/face.png")));

    const GalleryRun verified = GalleryRun::of(
        QStringList { "01", edited, "--verify", path("golden"), "--out", out } + sky);
    QVERIFY2(verified.status == 1, verified.all());
    // The face shows on every state of skin 03, and on nothing of skin 01.
    QCOMPARE(verified.differing(),
        QStringList({ "album-art-03_Sky_en-us", "music-cover-03_Sky_en-us",
            "music-nocover-03_Sky_en-us", "skin-03_Sky_en-us" }));
    QVERIFY2(verified.out.contains("gallery: 3 match, 4 differ"), verified.out);

    // The marks lie on the change.
    const QImage difference(out + QStringLiteral("/report/skin-03_Sky_en-us.difference.png"));
    QCOMPARE(difference.size(), QSize(240, 320));
    const QRect marked = markedArea(difference);
    QVERIFY(!marked.isEmpty());
    const QRect onScreen = area.translated(faceAt);
    QVERIFY2(onScreen.contains(marked),
        qPrintable(QStringLiteral("marks at %1,%2 %3x%4")
                       .arg(marked.x())
                       .arg(marked.y())
                       .arg(marked.width())
                       .arg(marked.height())));
    for (const char *kind : { "expected", "actual" }) {
        QCOMPARE(QImage(out
                     + QStringLiteral("/report/skin-03_Sky_en-us.%1.png").arg(QLatin1String(kind)))
                     .size(),
            QSize(240, 320));
    }
    QVERIFY(QFileInfo(out + QStringLiteral("/report.html")).isFile());
}

void TestE2eGallery::liveGalleryLeavesThePhoneAsItWas()
{
    DemoPhone::checkHost();
    DemoPhone phone;
    // The clock frozen before the idle screen starts, so that its first desktop shows it.
    phone.copy();
    QCOMPARE(phone.ezxphone({ QStringLiteral("clock"), QStringLiteral("set"),
                 QStringLiteral("2026-04-03 09:30:00") }),
        0);
    phone.startServe();
    if (QTest::currentTestFailed())
        return;
    phone.startSorbenix();
    if (QTest::currentTestFailed())
        return;
    // The desktop at rest, and its settings once it has written them at its start.
    QImage before;
    QTRY_VERIFY_WITH_TIMEOUT((before = phone.screenshot()) == phone.screenshot(), 10000);
    const QString setup = phone.phone(QStringLiteral("/ezxlocal/download/appwrite/setup/"));
    QHash<QString, QByteArray> files;
    for (const QString &name : QDir(setup).entryList(QDir::Files)) {
        QFile file(setup + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        files.insert(name, file.readAll());
    }

    // A popup, a dialog and the lock, with the theme and language changed for them; on a
    // demo phone they are what the private phones picture.
    const QStringList choice = { QStringLiteral("--only"), QStringLiteral("dialer_Night_es-es"),
        QStringLiteral("--only"), QStringLiteral("screen-settings_Sky_en-us"),
        QStringLiteral("--only"), QStringLiteral("unlock_Sky_en-us") };
    const GalleryRun own = GalleryRun::of(choice + QStringList { "--out", path("own") });
    QVERIFY2(own.status == 0, own.all());
    const GalleryRun live = GalleryRun::of(
        choice + QStringList { "--live", "--verify", path("own"), "--out", path("live") },
        phone.environment());
    QVERIFY2(live.status == 0, live.all());
    QVERIFY2(live.out.contains("gallery: 3 match, 0 differ"), live.out);

    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(setup + it.key());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() == it.value(), qPrintable(it.key()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(phone.screenshot(), before, 10000);
    QVERIFY(phone.sorbenix.running());
    phone.stop();
}

void TestE2eGallery::phoneOfItsOwnShowsItsSetup()
{
    // A phone whose bar the user reordered, the contacts first, the messages second, with a
    // picture of the card as its wallpaper.
    const QString mine = path("mine");
    QVERIFY(TestSupport::copyTree(QStringLiteral(DEMO_PHONE), mine, TestSupport::Links::Keep));
    QFile backup(programDir() + QStringLiteral("/ezxsorbenixbackup.cfg"));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QByteArray config = backup.readAll();
    QVERIFY(config.contains("Program1 = Messages\n"));
    config.replace("Program1 = ", "Program0 = ")
        .replace("Exec1 = ", "Exec0 = ")
        .replace("Icon1 = ", "Icon0 = ")
        .replace("Program2 = ", "Program1 = ")
        .replace("Exec2 = ", "Exec1 = ")
        .replace("Icon2 = ", "Icon1 = ")
        .replace("Program0 = ", "Program2 = ")
        .replace("Exec0 = ", "Exec2 = ")
        .replace("Icon0 = ", "Icon2 = ")
        .replace(
            "Walltype = Default\n", "Walltype = Wallchanger\nWall = /mmc/mmca1/Images/Dunes.png\n")
        .replace("Wallpath = /mmc/mmca1/Images\n", "Wallpath = No\n");
    const QString setup = mine + QStringLiteral("/ezxlocal/download/appwrite/setup");
    QVERIFY(QDir().mkpath(setup));
    QFile file(setup + QStringLiteral("/ezx_sorbenix.cfg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(config), config.size());
    file.close();

    const QStringList choice = { QStringLiteral("standard"), QStringLiteral("--only"),
        QStringLiteral("standard-up_*"), QStringLiteral("--theme"), QStringLiteral("Sky"),
        QStringLiteral("--language"), QStringLiteral("en-us") };
    const QString name = QStringLiteral("/standard-up_Sky_en-us.png");
    const GalleryRun demo = GalleryRun::of(choice + QStringList { "--out", path("demo") });
    QVERIFY2(demo.status == 0, demo.all());
    const GalleryRun own
        = GalleryRun::of(choice + QStringList { "--phone", mine, "--out", path("own") });
    QVERIFY2(own.status == 0, own.all());
    const QImage shown(path("own") + name);
    QVERIFY(!shown.isNull());
    const QImage demoShown(path("demo") + name);
    // The bar's first slot, and the wallpaper below the bar.
    QVERIFY(shown.copy(0, 24, 240, 50) != demoShown.copy(0, 24, 240, 50));
    QVERIFY(shown.copy(0, 120, 240, 100) != demoShown.copy(0, 120, 240, 100));

    // Its profile, pictured on the demo phone, shows the same.
    QProcess save;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EZX_ROOT"), mine);
    save.setProcessEnvironment(env);
    QCOMPARE(TestSupport::runToEnd(save, QStringLiteral(EZXPHONE),
                 { QStringLiteral("profile"), QStringLiteral("save"), path("mine.profile") }),
        0);
    const GalleryRun profile = GalleryRun::of(
        choice + QStringList { "--profile", path("mine.profile"), "--out", path("profile") });
    QVERIFY2(profile.status == 0, profile.all());
    QCOMPARE(QImage(path("profile") + name), shown);
}

void TestE2eGallery::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("reason");
    // READONLY stands for a folder nobody may write in.
    QTest::newRow("out read-only")
        << QStringList { "01", "--out", "READONLY" } << QByteArray("cannot write in");
    QTest::newRow("no out") << QStringList { "01" } << QByteArray("needs --out");
    QTest::newRow("unknown skin") << QStringList { "99x", "--out", "OUT" }
                                  << QByteArray("there is no skin '99x'");
    QTest::newRow("skin twice") << QStringList { "01", "01", "--out", "OUT" }
                                << QByteArray("'01' is named twice");
    QTest::newRow("folder without settings")
        << QStringList { "/", "--out", "OUT" } << QByteArray("no skin folder");
    QTest::newRow("unknown theme") << QStringList { "--theme", "Moon", "--out", "OUT" }
                                   << QByteArray("there is no theme 'Moon'");
    QTest::newRow("unknown language") << QStringList { "--language", "xx-yy", "--out", "OUT" }
                                      << QByteArray("there is no language 'xx-yy'");
    QTest::newRow("verify and record") << QStringList { "--verify", "OUT", "--record", "OUT",
        "--out", "OUT" } << QByteArray("exclude each other");
    QTest::newRow("no golden folder") << QStringList { "--verify", "OUT/none", "--out", "OUT" }
                                      << QByteArray("there is no golden folder");
    QTest::newRow("nothing chosen")
        << QStringList { "--only", "nothing*", "--out", "OUT" } << QByteArray("no state matches");
    QTest::newRow("no profile") << QStringList { "--profile", "OUT/none", "--out", "OUT" }
                                << QByteArray("cannot read the profile");
    QTest::newRow("jobs") << QStringList { "--jobs", "0", "--out", "OUT" }
                          << QByteArray("--jobs needs a number");
    QTest::newRow("unknown option") << QStringList { "--colour", "red", "--out", "OUT" }
                                    << QByteArray("unknown option '--colour'");
}

void TestE2eGallery::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, reason);
    // Root writes in any folder whatever its modes; in /proc/self even root cannot.
    QTemporaryDir readOnly;
    QVERIFY(QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::ExeOwner));
    const QString locked = ::geteuid() == 0 ? QStringLiteral("/proc/self") : readOnly.path();
    for (QString &arg : args) {
        arg.replace(QLatin1String("READONLY"), locked);
        arg.replace(QLatin1String("OUT"), path("bad"));
    }
    const GalleryRun run = GalleryRun::of(args);
    QVERIFY2(run.status == 2, run.all());
    QVERIFY2(run.err.contains(reason), run.err);
    QVERIFY2(run.out.isEmpty(), run.out);
    QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestE2eGallery::plantedLinksAreReplaced_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("verify");
    QTest::newRow("index.html") << "index.html" << false;
    QTest::newRow("a picture") << "dialer_Sky_en-us.png" << false;
    QTest::newRow("report.html") << "report.html" << true;
    QTest::newRow("a report picture") << "report/dialer_Sky_en-us.actual.png" << true;
}

// Someone who may write in the output folder plants a link where the gallery will write: the
// gallery replaces the link with its file, and what the link pointed to stays as it was.
void TestE2eGallery::plantedLinksAreReplaced()
{
    QFETCH(QString, planted);
    QFETCH(bool, verify);
    const QString out = path(QStringLiteral("planted-") + QString::number(qHash(planted)));
    const QString victim = out + QStringLiteral("-victim");
    QVERIFY(QDir().mkpath(out + QStringLiteral("/report")));
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not the gallery's");
    }
    QVERIFY(QFile::link(victim, out + QLatin1Char('/') + planted));
    QStringList args = { "standard", "--theme", "Sky", "--language", "en-us", "--only", "dialer*",
        "--out", out };
    // An empty golden folder: the picture differs and the report shows it.
    if (verify)
        args << QStringLiteral("--verify") << m_dir.path();
    const GalleryRun run = GalleryRun::of(args);
    QVERIFY2(run.status == (verify ? 1 : 0), run.all());
    QFile file(victim);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not the gallery's"));
    const QFileInfo written(out + QLatin1Char('/') + planted);
    QVERIFY(!written.isSymLink());
    QVERIFY(written.isFile() && written.size() > 0);
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eGallery)

#include "tst_e2e_gallery.moc"
