// The gallery's pages in a real browser, Debian's chromium without a window: the contact sheet
// loads from a file URL with every picture and nothing outside its folder, shows one picture
// per state and narrows to the filter the address asks for, in what it draws (no heading left
// without its pictures); the report of a changed picture
// shows its expected, actual and difference pictures. Skips where chromium is not installed.

#include "filetree.h"
#include "gallery.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

namespace {

// The document as the browser has it once the page has loaded and its script has run.
QByteArray dumpDom(const QString &browser, const QUrl &url, QByteArray *errors)
{
    QTemporaryDir profile;
    QStringList args = { QStringLiteral("--headless"), QStringLiteral("--disable-gpu"),
        QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
        QStringLiteral("--user-data-dir=") + profile.path() };
    // Chromium's sandbox refuses to run as root.
    if (::geteuid() == 0)
        args.append(QStringLiteral("--no-sandbox"));
    args += { QStringLiteral("--dump-dom"), url.toString(QUrl::FullyEncoded) };
    QProcess browserRun;
    browserRun.start(browser, args);
    if (!browserRun.waitForFinished(60000)) {
        browserRun.kill();
        browserRun.waitForFinished();
    }
    *errors = browserRun.readAllStandardError();
    return browserRun.readAllStandardOutput();
}

QStringList attributeValues(const QByteArray &dom, const QString &attribute)
{
    QStringList values;
    const QRegularExpression pattern(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(attribute));
    for (const QRegularExpressionMatch &match : pattern.globalMatch(QString::fromUtf8(dom)))
        values.append(match.captured(1));
    return values;
}

// Every picture and link of the page is a file beside it, there to load.
void checkAllLocal(const QByteArray &dom, const QString &dir)
{
    for (const QString &attribute : { QStringLiteral("src"), QStringLiteral("href") }) {
        for (const QString &value : attributeValues(dom, attribute)) {
            QVERIFY2(!value.contains(QLatin1Char(':')) && !value.startsWith(QLatin1Char('/')),
                qPrintable(value));
            QVERIFY2(QFileInfo(dir + QLatin1Char('/') + QUrl::fromPercentEncoding(value.toUtf8()))
                         .isFile(),
                qPrintable(value));
        }
    }
}

// The theme of each picture the page shows, in page order.
QStringList shownThemes(const QByteArray &dom)
{
    const QRegularExpression figure(QStringLiteral("<figure [^>]*>"));
    QStringList themes;
    for (const QRegularExpressionMatch &match : figure.globalMatch(QString::fromUtf8(dom))) {
        const QString tag = match.captured(0);
        if (!tag.contains(QLatin1String(" hidden")))
            themes.append(
                tag.section(QLatin1String("data-theme=\""), 1).section(QLatin1Char('"'), 0, 0));
    }
    return themes;
}

int count(const QByteArray &dom, const char *what)
{
    return int(dom.count(what));
}

// Run after the page's own scripts, in the page: each state section the browser lays out with
// any height, with the number of its pictures it lays out, as "state:pictures" words.
constexpr char DrawnProbe[] = R"(<script>
window.addEventListener('load', function () {
  function drawn(element) {
    return getComputedStyle(element).display !== 'none' &&
      element.getBoundingClientRect().height > 0;
  }
  var words = [];
  document.querySelectorAll('section.state').forEach(function (section) {
    if (!drawn(section)) return;
    var pictures = Array.prototype.filter.call(section.querySelectorAll('figure'), drawn);
    words.push(section.dataset.state + ':' + pictures.length);
  });
  document.body.dataset.drawn = words.join(' ');
});
</script>
)";

// The sections as drawn: the page with the probe, beside it so that its pictures load.
QStringList drawnSections(const QByteArray &dom)
{
    const QStringList values = attributeValues(dom, QStringLiteral("data-drawn"));
    QStringList words = values.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.sort();
    return words;
}

} // namespace

class TestE2eGalleryPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void contactSheetLoadsAndFilters();
    void filtersDrawOnlyWhatTheyShow_data();
    void filtersDrawOnlyWhatTheyShow();
    void reportShowsTheThreePictures();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QByteArray dom(const QString &file, const QString &fragment = QString())
    {
        QUrl url = QUrl::fromLocalFile(file);
        if (!fragment.isEmpty())
            url.setFragment(fragment);
        QByteArray errors;
        const QByteArray page = dumpDom(m_browser, url, &errors);
        if (page.isEmpty())
            qWarning("chromium gave no document: %s", errors.constData());
        return page;
    }

    QString m_browser;
    QTemporaryDir m_dir;
};

void TestE2eGalleryPage::initTestCase()
{
    m_browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (m_browser.isEmpty())
        QSKIP("chromium is not installed (./test installs Debian's with scripts/setup.sh "
              "chromium; it could not here)");
    QVERIFY(m_dir.isValid());
    // In both themes: skin 01, the music player's cover over skin 01 and the standard layout,
    // and two states of the standard layout only (those a skin filter must empty).
    const GalleryRun run = GalleryRun::of({ QStringLiteral("01"), QStringLiteral("standard"),
        QStringLiteral("--language"), QStringLiteral("en-us"), QStringLiteral("--only"),
        QStringLiteral("skin-01_*"), QStringLiteral("--only"), QStringLiteral("music-cover-*"),
        QStringLiteral("--only"), QStringLiteral("dialer_*"), QStringLiteral("--only"),
        QStringLiteral("quit-question_*"), QStringLiteral("--out"), path("sheet") });
    QVERIFY2(run.status == 0, run.all());
    QFile page(path("sheet/index.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QByteArray probed = page.readAll();
    QVERIFY(probed.contains("</body>"));
    probed.replace("</body>", QByteArray(DrawnProbe) + "</body>");
    QFile probe(path("sheet/probe.html"));
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.write(probed);
}

void TestE2eGalleryPage::contactSheetLoadsAndFilters()
{
    const QByteArray page = dom(path("sheet/index.html"));
    QCOMPARE(count(page, "<img "), 10);
    // The page counts the pictures that loaded once it has.
    QVERIFY2(page.contains("data-loaded=\"10\""), page.left(2000));
    QVERIFY(!page.contains("class=\"broken\""));
    checkAllLocal(page, path("sheet"));
    QStringList both;
    for (int i = 0; i < 5; ++i)
        both << QStringLiteral("Sky") << QStringLiteral("Night");
    QCOMPARE(shownThemes(page), both);
    QVERIFY(page.contains("10 of 10 pictures shown"));

    const QByteArray night = dom(path("sheet/index.html"), QStringLiteral("theme=Night"));
    QVERIFY(night.contains("5 of 10 pictures shown"));
    QCOMPARE(shownThemes(night), QStringList(5, QStringLiteral("Night")));
}

void TestE2eGalleryPage::filtersDrawOnlyWhatTheyShow_data()
{
    QTest::addColumn<QString>("filter"); // the address's fragment
    QTest::addColumn<QStringList>("drawn"); // "state:pictures", sorted
    QTest::newRow("no filter") << ""
                               << QStringList { "dialer:2", "music-cover:4", "quit-question:2",
                                      "skin:2" };
    QTest::newRow("a theme") << "theme=Night"
                             << QStringList { "dialer:1", "music-cover:2", "quit-question:1",
                                    "skin:1" };
    QTest::newRow("a skin") << "skin=01" << QStringList { "music-cover:2", "skin:2" };
    QTest::newRow("the standard layout in a theme")
        << "skin=standard&theme=Night"
        << QStringList { "dialer:1", "music-cover:1", "quit-question:1" };
    QTest::newRow("a skin, a theme and a language")
        << "skin=01&theme=Night&language=en-us" << QStringList { "music-cover:1", "skin:1" };
}

// A filtered-out state leaves nothing on the page: no heading over an empty row of pictures.
void TestE2eGalleryPage::filtersDrawOnlyWhatTheyShow()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, drawn);
    const QByteArray page = dom(path("sheet/probe.html"), filter);
    QVERIFY2(page.contains("data-drawn="), page.left(2000));
    QCOMPARE(drawnSections(page), drawn);
}

void TestE2eGalleryPage::reportShowsTheThreePictures()
{
    // Skin 01 with its wallpaper darkened, against the sheet's pictures.
    QVERIFY(QDir().mkpath(path("edited")));
    QVERIFY(TestSupport::copyTree(
        programDir() + QStringLiteral("/screen/01"), path("edited/01"), TestSupport::Links::Keep));
    QImage wallpaper(path("edited/01/skin.png"));
    QVERIFY(!wallpaper.isNull());
    wallpaper.invertPixels();
    QVERIFY(wallpaper.save(path("edited/01/skin.png")));
    const GalleryRun run = GalleryRun::of({ path("edited/01"), QStringLiteral("--only"),
        QStringLiteral("skin-01_Sky_*"), QStringLiteral("--language"), QStringLiteral("en-us"),
        QStringLiteral("--verify"), path("sheet"), QStringLiteral("--out"), path("report") });
    QVERIFY2(run.status == 1, run.all());

    const QByteArray page = dom(path("report/report.html"));
    QCOMPARE(count(page, "<section "), 1);
    QCOMPARE(count(page, "<img "), 3);
    QVERIFY2(page.contains("data-loaded=\"3\""), page.left(2000));
    checkAllLocal(page, path("report"));
    for (const char *kind : { "expected", "actual", "difference" })
        QVERIFY(page.contains(QByteArray("skin-01_Sky_en-us.") + kind + ".png"));
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eGalleryPage)

#include "tst_e2e_gallerypage.moc"
