// Every label the desktop shows has all of its text on the screen, between the header and the
// soft keys: in each bar position of the standard layout, with the analog clock, in the music
// controls and in each shipped skin. Checked on the labels' geometry and fonts, and once on the
// screen's pixels.

#include "desktopfixture.h"
#include "desktopstate.h"
#include "globals.h"
#include "phoneclock.h"
#include "phoneheader.h"
#include "screenmetrics.h"
#include "screenx.h"
#include "zconfig.h"
#include "zlabel.h"
#include "zpopup.h"
#include "zsoftkey.h"

#include <QDirIterator>

using namespace DesktopFixture;

namespace {

const QString Config = QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg");

// The shipped configuration, as a new phone gets it.
QByteArray shippedFile(const QString &relative)
{
    QFile file(QStringLiteral(SORBENIX_SOURCE_DIR "/") + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shipped skins in the program directory.
bool copyShippedSkins()
{
    const QString from = QStringLiteral(SORBENIX_SOURCE_DIR "/data/screen");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly)
            || !writeAppFile(QStringLiteral("screen") + file.mid(from.size()), source.readAll()))
            return false;
    }
    return true;
}

// Where the label's text lies on the screen (ScreenX's coordinates).
QRect textOnScreen(const ZLabel *label, const QWidget *screen)
{
    const QRect text = label->textRect();
    return text.isEmpty() ? QRect() : text.translated(label->mapTo(screen, QPoint(0, 0)));
}

// The labels of the screen that show some text on it, and that text's place.
QList<std::pair<ZLabel *, QRect>> shownTexts(const QWidget *screen)
{
    QList<std::pair<ZLabel *, QRect>> shown;
    for (ZLabel *label : screen->findChildren<ZLabel *>()) {
        const QRect place
            = label->geometry().translated(label->parentWidget()->mapTo(screen, QPoint(0, 0)));
        if (!label->isVisible() || label->text().isEmpty() || !place.intersects(screen->rect()))
            continue;
        shown.append({ label, textOnScreen(label, screen) });
    }
    return shown;
}

// The box of the pixels that differ between two pictures.
QRect differences(const QImage &a, const QImage &b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The box of what the label draws, drawn alone on nothing, in ScreenX's coordinates.
QRect ink(ZLabel *label, const QWidget *screen)
{
    QImage alone(label->size(), QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::transparent);
    label->render(&alone, QPoint(), QRegion(), QWidget::RenderFlags());
    QRect box;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (qAlpha(alone.pixel(x, y)) != 0)
                box |= QRect(x, y, 1, 1);
    return box.translated(label->mapTo(screen, QPoint(0, 0)));
}

QPixmap solidPixmap(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::red);
    return pixmap;
}

} // namespace

class TestVisibleText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void textInsideContent_data();
    void textInsideContent();
    void textOnTheScreensPixels();
    void longNoteKeepsItsStart_data();
    void longNoteKeepsItsStart();
    void dialogTitleInsideItsBar_data();
    void dialogTitleInsideItsBar();

private:
    void makeScreen(const QMap<QString, QString> &am, bool music = false);
    QRect content() const
    {
        const int hdrH = m_screen->headerSize().height();
        const int skH = m_screen->softKeyBar()->height();
        return QRect(0, hdrH, 240, 320 - hdrH - skH);
    }

    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<ScreenX> m_screen;
};

void TestVisibleText::initTestCase()
{
    QVERIFY(copyShippedSkins());
}

void TestVisibleText::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    const QByteArray backup = shippedFile(QStringLiteral("data/ezxsorbenixbackup.cfg"));
    QVERIFY(!backup.isEmpty());
    QVERIFY(m_phone->write(Config, backup));
    // Long texts where texts vary: the widest time, a long date, a long note and track.
    QVERIFY(Ezx::PhoneClock::set(
        QDateTime(QDate(2026, 12, 28), QTime(10, 58)), Ezx::PhoneClock::Mode::Frozen));
    QVERIFY(m_phone->write("/ezxlocal/download/appwrite/setup/ezx_notepad.cfg",
        "[NOTES]\nCount = 1\nNote1flag = Yes\nNote1text = Dentist on Thursday, 10:30 with Mia\n"));
    QVERIFY(m_phone->write(
        "/tmp/rbcurrent", "/MMC/Music/Band/Album/07 A rather long title of a song.mp3\n"));
    desk = DesktopState();
    desk.selectionHidden = 0;
    desk.selectedSlot = 3;
}

void TestVisibleText::cleanup()
{
    m_screen.reset();
    m_phone.reset();
}

void TestVisibleText::makeScreen(const QMap<QString, QString> &am, bool music)
{
    for (auto it = am.cbegin(); it != am.cend(); ++it)
        m_phone->config(QStringLiteral("AM"), it.key(), it.value());
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    if (music) {
        desk.musicMode = 1;
        desk.activePlayer = 2;
        m_screen->RecargarIconos();
    }
}

using Keys = QMap<QString, QString>;

void TestVisibleText::textInsideContent_data()
{
    QTest::addColumn<Keys>("am");
    QTest::addColumn<bool>("music");
    for (const char *bar : { "Up", "Down", "Left", "Right" }) {
        const QString position = QLatin1String(bar);
        QTest::addRow("bar %s", bar) << Keys { { "BarPosition", position } } << false;
        QTest::addRow("bar %s, everything on", bar)
            << Keys { { "BarPosition", position }, { "SysInfo", "Yes" }, { "Notes", "Yes" } }
            << false;
        QTest::addRow("bar %s, analog clock", bar)
            << Keys { { "BarPosition", position }, { "Clock", "Analog" } } << false;
        QTest::addRow("bar %s, music", bar) << Keys { { "BarPosition", position } } << true;
    }
    for (const char *skin : { "01", "02", "03" })
        QTest::addRow("skin %s", skin)
            << Keys { { "Walltype", "Wallclock" }, { "WallclockSelected", skin } } << false;
}

void TestVisibleText::textInsideContent()
{
    QFETCH(Keys, am);
    QFETCH(bool, music);
    makeScreen(am, music);

    const auto shown = shownTexts(m_screen.get());
    QVERIFY(!shown.isEmpty());
    for (const auto &[label, text] : shown) {
        QVERIFY2(content().contains(text),
            qPrintable(QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
                           .arg(label->objectName(), label->text())
                           .arg(text.x())
                           .arg(text.y())
                           .arg(text.width())
                           .arg(text.height())));
    }
}

void TestVisibleText::textOnTheScreensPixels()
{
    // The shipped configuration: the bar up and the text clock low on the screen.
    makeScreen({});
    auto *app = static_cast<ZApplication *>(QCoreApplication::instance());
    const QImage withText = app->grabScreen();

    QRect drawn;
    for (const auto &[label, text] : shownTexts(m_screen.get())) {
        Q_UNUSED(text);
        drawn |= ink(label, m_screen.get());
        label->setText(QString());
    }
    QVERIFY(content().contains(drawn));
    // What the labels drew, all of it, and nothing else is what the screen lost with them.
    QCOMPARE(differences(withText, app->grabScreen()), drawn);
}

void TestVisibleText::longNoteKeepsItsStart_data()
{
    QTest::addColumn<Keys>("am");
    for (const char *bar : { "Up", "Down", "Left", "Right" })
        QTest::addRow("bar %s", bar) << Keys { { "BarPosition", QLatin1String(bar) } };
    QTest::newRow("skin 01") << Keys { { "Walltype", "Wallclock" }, { "WallclockSelected", "01" } };
}

void TestVisibleText::longNoteKeepsItsStart()
{
    QFETCH(Keys, am);
    am.insert(QStringLiteral("Notes"), QStringLiteral("Yes"));
    makeScreen(am);

    const ZLabel *notes = m_screen->findChild<ZLabel *>(QStringLiteral("notesLabel"));
    const QStringList lines = notes->visibleLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QLatin1String("Dentist on")), qPrintable(lines.first()));
    QVERIFY2(lines.first().endsWith(QChar(0x2026)), qPrintable(lines.first()));
    QVERIFY(notes->rect().contains(notes->textRect()));
}

void TestVisibleText::dialogTitleInsideItsBar_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("header"); // a full-screen dialog's header, or a popup's title bar

    // Every title the dialogs take from the language file.
    const QList<std::pair<const char *, const char *>> headers
        = { { "SCREEN", "SCREEN" }, { "SCREEN", "WALL" }, { "SCREEN", "SHORTCUT" },
              { "SCREEN", "BUTTONS" }, { "WALL", "SELECT" }, { "COMMON", "MENU_MAIN" } };
    const QList<std::pair<const char *, const char *>> popups = { { "WALL", "TIMETEXT" },
        { "WALL", "WALLTYPE" }, { "WALL", "THEME" }, { "SCREEN", "MENU" }, { "SCREEN", "SYSINFO" },
        { "SCREEN", "NOTES" }, { "SCREEN", "DATE" }, { "SCREEN", "CLOCK" },
        { "SCREEN", "BARPSTYLE" }, { "SCREEN", "BARPOSITION" }, { "SCREEN", "ICONTEXT" },
        { "SCREEN", "CENTERKEY" }, { "CALLS", "DIAL" }, { "CALLS", "PROPERTIES" },
        { "TEXT", "UNLOCK_TITLE" }, { "ALERT", "TITLE" }, { "NOTIFY", "TITLE" } };
    for (const char *language : { "en-us", "es-es" }) {
        for (const auto &[group, key] : headers)
            QTest::addRow("%s header %s/%s", language, group, key)
                << QString::fromLatin1(language) << group << key << true;
        for (const auto &[group, key] : popups)
            QTest::addRow("%s popup %s/%s", language, group, key)
                << QString::fromLatin1(language) << group << key << false;
    }
}

// The whole title is drawn, at the widest time the header shows (12-hour, init's 10:58) and
// beside a title icon in a popup.
void TestVisibleText::dialogTitleInsideItsBar()
{
    QFETCH(QString, language);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(bool, header);
    const QString title
        = ZConfig(QStringLiteral(SORBENIX_SOURCE_DIR "/data/languages/") + language, false)
              .readEntry(group, key);
    QVERIFY(!title.isEmpty());
    if (header) {
        Ezx::PhoneHeader bar(Ezx::PhoneHeader::Bar);
        bar.resize(Ezx::Screen::Width, Ezx::Screen::HeaderHeight);
        bar.setTitle(title);
        QCOMPARE(bar.shownTitle(), title);
    } else {
        ZPopup popup;
        popup.setTitleIcon(solidPixmap(20, 20));
        popup.setTitle(title);
        popup.show();
        QCOMPARE(popup.shownTitle(), title);
        popup.hide();
    }
}

DESKTOP_TEST_MAIN(TestVisibleText)

#include "tst_visibletext.moc"
