// The gallery's pages in a real browser, Debian's chromium without a window: the contact sheet
// loads from a file URL with every picture and nothing outside its folder, shows one picture
// per state and narrows to the filter the address asks for; the report of a changed picture
// shows its expected, actual and difference pictures. Skips where chromium is not installed.

#include "filetree.h"
#include "gallery.h"
#include "testmain.h"

#include <QDir>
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

} // namespace

class TestE2eGalleryPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void contactSheetLoadsAndFilters();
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
    // Skin 01 in both themes: three states each, and its album art skipped.
    const GalleryRun run = GalleryRun::of({ QStringLiteral("01"), QStringLiteral("--language"),
        QStringLiteral("en-us"), QStringLiteral("--out"), path("sheet") });
    QVERIFY2(run.status == 0, run.all());
}

void TestE2eGalleryPage::contactSheetLoadsAndFilters()
{
    const QByteArray page = dom(path("sheet/index.html"));
    QCOMPARE(count(page, "<img "), 6);
    // The page counts the pictures that loaded once it has.
    QVERIFY2(page.contains("data-loaded=\"6\""), page.left(2000));
    QVERIFY(!page.contains("class=\"broken\""));
    checkAllLocal(page, path("sheet"));
    QCOMPARE(shownThemes(page), QStringList({ "Sky", "Night", "Sky", "Night", "Sky", "Night" }));
    QVERIFY(page.contains("6 of 6 pictures shown"));

    const QByteArray night = dom(path("sheet/index.html"), QStringLiteral("theme=Night"));
    QVERIFY(night.contains("3 of 6 pictures shown"));
    const QStringList themes = shownThemes(night);
    QCOMPARE(themes, QStringList({ "Night", "Night", "Night" }));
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
