// The kit's small pieces: labels (one line at a width or height of 0, wrapping, truncation),
// the Qt 2 key codes, and the theme's look following the theme setting.

#include "devicepath.h"
#include "phoneheader.h"
#include "phonekeys.h"
#include "phonestate.h"
#include "phonetheme.h"
#include "testmain.h"
#include "zconfig.h"
#include "zimage.h"
#include "zlabel.h"

#include <QDir>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

// Labels are checked against QFontMetrics of the same font instead of fixed pixel counts, so most
// expectations hold for whatever font is installed. The theme and header tests change settings and
// phone state, and then check that the running code follows them.
class TstWidgetsBasics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void zeroSizeShowsOneLine_data();
    void zeroSizeShowsOneLine();
    void fixedSizeStaysFixed();
    void fitLines_data();
    void fitLines();
    void labelTruncates();
    void imageTakesNaturalSize();
    void keyCodes_data();
    void keyCodes();
    void themeFollowsSetting();
    void headerShowsAirplaneMode_data();
    void headerShowsAirplaneMode();

private:
    QTemporaryDir m_root;
    // This initialiser runs when the test object is built, before initTestCase() sets EZX_ROOT.
    // Labels and measurements must share this one font, or the width checks mean nothing.
    QFont m_font = Ezx::PhoneTheme::font(14);
};

void TstWidgetsBasics::initTestCase()
{
    QVERIFY(m_root.isValid());
    // The phone's files are written below this temporary directory, so it has to be set before a
    // test builds a device path. Validity is checked first because a failed QTemporaryDir has no
    // usable path.
    qputenv("EZX_ROOT", m_root.path().toUtf8());
}

void TstWidgetsBasics::zeroSizeShowsOneLine_data()
{
    QTest::addColumn<QSize>("given");
    QTest::newRow("width 0") << QSize(0, 26);
    QTest::newRow("width and height 0") << QSize(0, 0);
    QTest::newRow("height 0") << QSize(130, 0);
}

void TstWidgetsBasics::zeroSizeShowsOneLine()
{
    QFETCH(QSize, given);
    QWidget screen;
    screen.resize(240, 320);
    ZLabel label(&screen, nullptr, 0, 85);
    label.setFont(m_font);
    // Three lines are allowed, yet one is expected: a width or height of 0 takes precedence over
    // the line count.
    label.setNumLines(3);
    const QString text = QStringLiteral("Memory: 12345 kB free");
    label.setText(text);
    // The geometry comes after the text, so the label must size itself from text it already holds.
    label.setGeometry(8, 30, given.width(), given.height());
    screen.show();

    const QFontMetrics fm(m_font);
    QCOMPARE(label.visibleLines(), QStringList { text });
    QVERIFY(label.height() >= fm.height());
    // A width of 0 means the label grows to its text, so only a lower bound is checked. A given
    // width, 130 here, must stay exactly as it is.
    if (given.width() == 0)
        QVERIFY(label.width() >= fm.horizontalAdvance(text));
    else
        QCOMPARE(label.width(), given.width());
    if (given.height() != 0)
        QCOMPARE(label.height(), given.height());
    // Growing must extend the label right and down without moving its corner.
    QCOMPARE(label.pos(), QPoint(8, 30));

    // A label sized to its text follows the next text.
    label.setText(text + text);
    // No geometry is set between the two texts, so the label has to remember that its width was
    // given as 0.
    if (given.width() == 0)
        QVERIFY(label.width() >= fm.horizontalAdvance(text + text));
}

void TstWidgetsBasics::fixedSizeStaysFixed()
{
    ZLabel label;
    label.setGeometry(0, 0, 0, 26);
    // The first call asks for automatic width and this one withdraws it. The long text that
    // follows must leave the label at 60 by 26.
    label.setGeometry(0, 0, 60, 26);
    label.setText(QStringLiteral("a text far wider than sixty pixels"));
    QCOMPARE(label.size(), QSize(60, 26));
}

void TstWidgetsBasics::fitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf"); // the width is that of this text
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("truncate");
    QTest::addColumn<QStringList>("expected");
    // Widths are named by a sample text and measured when the test runs, so a row says what just
    // fits without depending on the font.
    QTest::newRow("fits") << "one two"
                          << "one two three" << 1 << "..." << QStringList { "one two" };
    QTest::newRow("wraps at spaces") << "one two three"
                                     << "one two" << 3 << "" << QStringList { "one two", "three" };
    QTest::newRow("newline breaks") << "one\ntwo"
                                    << "one two three" << 2 << "" << QStringList { "one", "two" };
    // With no truncation string the single line keeps the whole text; fitLines() shortens nothing,
    // although only "one" fits.
    QTest::newRow("too wide, cut to the edge")
        << "one two three"
        << "one" << 1 << "" << QStringList { "one two three" };
    // The dots count towards the width: of ten letters only five stay, since "abcde..." fills it
    // exactly.
    QTest::newRow("too wide, truncation string")
        << "abcdefghij"
        << "abcde..." << 1 << "..." << QStringList { "abcde..." };
    // The first line takes "one two", leaving "three four" for the last one. That does not fit, so
    // "four" goes and the dots show that text is missing.
    QTest::newRow("text left after the last line")
        << "one two three four"
        << "one two" << 2 << "..." << QStringList { "one two", "three..." };
    // With no space to break at, the word is split where the width ends, four letters to a line.
    QTest::newRow("long word broken") << "abcdefgh"
                                      << "abcd" << 2 << "" << QStringList { "abcd", "efgh" };
    // Empty text gives one empty line, not an empty list, so lines.first() stays valid for
    // callers.
    QTest::newRow("empty") << ""
                           << "abc" << 2 << "..." << QStringList { "" };
}

void TstWidgetsBasics::fitLines()
{
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(int, lines);
    QFETCH(QString, truncate);
    QFETCH(QStringList, expected);
    const int width = QFontMetrics(m_font).horizontalAdvance(widthOf);
    QCOMPARE(ZLabel::fitLines(text, m_font, width, lines, truncate), expected);
}

void TstWidgetsBasics::labelTruncates()
{
    ZLabel label;
    label.setFont(m_font);
    label.setGeometry(0, 0, 70, 20);
    label.setTruncateString(QStringLiteral("..."));
    label.setText(QStringLiteral("Artist - A very long track name"));
    const QStringList lines = label.visibleLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().endsWith(QLatin1String("...")));
    // The limit is 2 pixels below the label's width of 70, so the shortened text, dots included,
    // may not use the full width.
    QVERIFY(QFontMetrics(m_font).horizontalAdvance(lines.first()) <= 68);

    // Several lines only where the height has room for them.
    label.setNumLines(3);
    label.setGeometry(0, 0, 70, 200);
    QVERIFY(label.visibleLines().size() > 1);
}

void TstWidgetsBasics::imageTakesNaturalSize()
{
    ZImage image;
    QPixmap picture(37, 21);
    picture.fill(Qt::red);
    image.setPixmap(picture);
    QCOMPARE(image.size(), QSize(37, 21));
    // A null pixmap must bring the size back to 0 by 0 instead of leaving the 37 by 21 of the
    // picture before.
    image.setPixmap(QPixmap());
    QCOMPARE(image.size(), QSize(0, 0));
}

void TstWidgetsBasics::keyCodes_data()
{
    QTest::addColumn<int>("qt6");
    QTest::addColumn<int>("qt2");
    QTest::newRow("left soft key") << Ezx::Keys::SoftLeft << 0x1038;
    QTest::newRow("right soft key") << Ezx::Keys::SoftRight << 0x103a;
    // Return and Enter are separate keys on this phone, so they need separate codes, 0x1004 and
    // 0x1005.
    QTest::newRow("centre") << int(Qt::Key_Return) << 0x1004;
    QTest::newRow("side") << int(Qt::Key_Enter) << 0x1005;
    QTest::newRow("volume down") << Ezx::Keys::VolumeDown << 0x1017;
    QTest::newRow("voice") << Ezx::Keys::Voice << 0x1035;
    QTest::newRow("cancel") << Ezx::Keys::Cancel << 0x1046;
    // Printable keys have the same value on both sides: Qt::Key_5 is 0x35 too.
    QTest::newRow("digit") << int(Qt::Key_5) << 0x35;
    QTest::newRow("star") << int(Qt::Key_Asterisk) << 0x2a;
    QTest::newRow("hash") << int(Qt::Key_NumberSign) << 0x23;
}

void TstWidgetsBasics::keyCodes()
{
    QFETCH(int, qt6);
    QFETCH(int, qt2);
    // Each row is checked in both directions, so two keys cannot share one Qt 2 code without a row
    // failing.
    QCOMPARE(Ezx::Keys::toQt2(qt6), qt2);
    QCOMPARE(Ezx::Keys::fromQt2(qt2), qt6);
    // Codes one side does not have stay recognisable as unknown.
    QCOMPARE(Ezx::Keys::fromQt2(0x7fff0000), int(Qt::Key_unknown));
    QCOMPARE(Ezx::Keys::fromQt2(-1), int(Qt::Key_unknown));
    QCOMPARE(Ezx::Keys::toQt2(Qt::Key_Call), Ezx::Keys::Qt2Unknown);
}

void TstWidgetsBasics::themeFollowsSetting()
{
    // QVERIFY returns from the function it stands in, so inside this lambda a failure ends the
    // lambda only, though the test is still marked as failed.
    const auto writeTheme = [](const QString &dir, const QString &highlight) {
        // The theme's directory must exist before the file in it can be written.
        QVERIFY(QDir().mkpath(Ezx::devicePath(dir)));
        ZConfig common(Ezx::devicePath(dir + QStringLiteral("/common.ini")));
        QVERIFY(common.writeEntry(
            QStringLiteral("Color_Highlight"), QStringLiteral("Color"), highlight));
        QVERIFY(common.writeEntry(
            QStringLiteral("Font_ListitemAStd"), QStringLiteral("Size"), QStringLiteral("99")));
    };
    const auto select = [](const QString &dir) {
        ZConfig settings(
            Ezx::devicePath(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_theme.cfg")));
        QVERIFY(settings.writeEntry(
            QStringLiteral("THEME_GROUP_LOG"), QStringLiteral("CurrentSkin"), dir));
    };
    const Ezx::PhoneTheme fallback = Ezx::PhoneTheme::fallback();
    QCOMPARE(Ezx::PhoneTheme::current().highlight, fallback.highlight); // no theme yet

    // The colour is a plain decimal number here: 16711680 is 0xff0000, hence QColor(255, 0, 0).
    // The second theme uses the # form, so both spellings are covered.
    writeTheme(QStringLiteral("/usr/themes/red"), QStringLiteral("16711680"));
    writeTheme(QStringLiteral("/usr/themes/green"), QStringLiteral("#00ff00"));
    select(QStringLiteral("/usr/themes/red"));
    QCOMPARE(Ezx::PhoneTheme::current().highlight, QColor(255, 0, 0));
    QCOMPARE(Ezx::PhoneTheme::current().listSize, 24); // sizes are kept readable
    select(QStringLiteral("/usr/themes/green"));
    QCOMPARE(Ezx::PhoneTheme::current().highlight, QColor(0, 255, 0));

    // The selected theme's own file is rewritten while the setting stays the same. current() must
    // notice the new content and fall back for a value it cannot read.
    writeTheme(QStringLiteral("/usr/themes/green"), QStringLiteral("not a colour"));
    QCOMPARE(Ezx::PhoneTheme::current().highlight, fallback.highlight);
    QCOMPARE(Ezx::parseThemeColor(QStringLiteral("0x0000ff"), Qt::black), QColor(0, 0, 255));
    // A negative number is no colour, so the caller's fallback comes back.
    QCOMPARE(Ezx::parseThemeColor(QStringLiteral("-5"), Qt::black), QColor(Qt::black));
}

void TstWidgetsBasics::headerShowsAirplaneMode_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("dialog bar") << int(Ezx::PhoneHeader::Bar);
    QTest::newRow("over the idle screen") << int(Ezx::PhoneHeader::Transparent);
}

// Another process switches airplane mode: the header's signal place changes with it, both ways.
void TstWidgetsBasics::headerShowsAirplaneMode()
{
    QFETCH(int, style);
    // The state is set outside the header and could be left over from an earlier row that failed,
    // so each row starts from 0.
    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Airplane, 0));
    Ezx::PhoneHeader header { Ezx::PhoneHeader::Style(style) };
    header.resize(240, 24);
    // Only the signal rectangle is grabbed, so a change elsewhere in the header cannot affect the
    // comparison. grab() renders the header although it is never shown.
    const auto signalPlace
        = [&header] { return header.grab(Ezx::PhoneHeader::signalRect()).toImage(); };
    QVERIFY(!header.showsAirplane());
    const QImage bars = signalPlace();

    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Airplane, 1));
    // The header learns of the change through the event loop, so the check is repeated while
    // events run.
    QTRY_VERIFY(header.showsAirplane());
    const QImage mark = signalPlace();
    QVERIFY(mark != bars);

    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Airplane, 0));
    QTRY_VERIFY(!header.showsAirplane());
    // Pixel equality with the first picture shows that nothing of the airplane mark is left
    // behind.
    QCOMPARE(signalPlace(), bars);
}

SORBENIX_TEST_MAIN(TstWidgetsBasics)
#include "tst_widgets_basics.moc"
