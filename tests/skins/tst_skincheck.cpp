// The skin check on the shipped skins and on copies of them with one fault each.

#include "filetree.h"
#include "skincatalogue.h"
#include "skincheck.h"
#include "testmain.h"
#include "testprogram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Runs the skin check on the skins in the source tree, which must give no findings, and on
// temporary copies with one change, which give the one finding expected for it, or none. The table
// in oneFaultOneFinding_data() describes each change as text, and oneFaultOneFinding() carries it
// out on the copy before it calls check(). The helpers above the class build input by hand:
// pictures of a chosen size and settings full of control bytes. This path ends in a slash, so a
// skin's name can be appended directly.
const QString Shipped = QStringLiteral(SORBENIX_SOURCE_DIR "/data/screen/");

QStringList texts(const QList<SkinCheck::Finding> &findings)
{
    QStringList lines;
    for (const SkinCheck::Finding &finding : findings)
        lines.append(finding.text());
    return lines;
}

// A downloaded skin whose settings.cfg tries to retitle and clear the terminal, with a NUL
// and an 8-bit control among the names.
QByteArray hostileSettings()
{
    // The literals are split where a hex escape meets a letter or digit that would extend it: \x07
    // followed by EEN would be read as \x07EE. The bytes c2 9b are UTF-8 for U+009B, the 8-bit
    // form of ESC [.
    return QByteArray("[SCR\x1b]0;owned\x07"
                      "EEN]\nAna\x1b[2Jlog = Yes\n\x1b[2J\xc2\x9b"
                      "2J garbage\n[ALBUMART]\nLe")
        + '\0' + QByteArray("ft = 3\n");
}

// A PNG of w x h pixels, RGB, every pixel black, built by hand so that no test holds the picture
// decoded; without pixels its data stops after the header, as a picture cut short does.
QByteArray png(int w, int h, bool withPixels = true)
{
    // The CRC-32 that PNG uses, bit by bit: it starts with all bits set and is inverted at the
    // end.
    const auto crc32 = [](const QByteArray &bytes) {
        quint32 crc = 0xffffffffu;
        for (const char c : bytes) {
            crc ^= quint8(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // PNG stores its numbers with the most significant byte first, whatever the host does.
    const auto be32 = [](quint32 v) {
        const char b[] = { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
        return QByteArray(b, 4);
    };
    const auto chunk = [&](const char *type, const QByteArray &data) {
        // The length in front counts the data alone, while the checksum covers the type as well,
        // so the two are taken from different arrays.
        const QByteArray body = QByteArray(type) + data;
        return be32(quint32(data.size())) + body + be32(crc32(body));
    };
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    // Width and height, then 8 bits a channel, colour type 2 (RGB) and three zeros for
    // compression, filter and interlace. The explicit length 5 keeps those zeros, which would
    // otherwise end the literal.
    out += chunk("IHDR", be32(quint32(w)) + be32(quint32(h)) + QByteArray("\x08\x02\0\0\0", 5));
    // The signature and a whole IHDR are already there, so a reader still learns the size and
    // fails only when it wants pixels.
    if (!withPixels)
        return out;
    // Each row is a filter byte, 0 for none, and 3 bytes a pixel: 240 x 320 gives 320 * 721 =
    // 230720 bytes. The product is taken in qsizetype because large pictures reach past 100
    // million.
    const QByteArray rows(qsizetype(h) * (1 + 3 * qsizetype(w)), '\0');
    out += chunk("IDAT", qCompress(rows).mid(4)); // zlib data without Qt's length in front
    return out + chunk("IEND", QByteArray());
}

} // namespace

class TestSkinCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shippedSkinsPass_data();
    void shippedSkinsPass();
    void oneFaultOneFinding_data();
    void oneFaultOneFinding();
    void findingsInLineOrder();
    void missingSkins_data();
    void missingSkins();
    void nearestName_data();
    void nearestName();
    void guideNamesEveryKey();
    void controlBytesNeverReachTheOutput();
};

void TestSkinCheck::shippedSkinsPass_data()
{
    QTest::addColumn<QString>("skin");
    const QStringList skins = QDir(Shipped).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Without this, a moved or empty folder would leave the test with no skin to check and nobody
    // would notice.
    QVERIFY(!skins.isEmpty());
    // The rows come from the folder itself, so a new skin is tested without a change here.
    for (const QString &skin : skins)
        QTest::newRow(qPrintable(skin)) << skin;
}

void TestSkinCheck::shippedSkinsPass()
{
    QFETCH(QString, skin);
    // Goes through checkNamed(), which takes the skins folder and a name, while the tests of
    // changed copies call check() with the skin's own folder.
    const QStringList findings = texts(SkinCheck::checkNamed(Shipped, skin));
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
}

void TestSkinCheck::oneFaultOneFinding_data()
{
    // A shipped skin, one change to it (settings.cfg text replaced, or "rm FILE", "garble FILE"
    // or "link FILE", the file moved out and linked to), and the one finding it gives.
    QTest::addColumn<QString>("skin");
    // A replaced text has to occur exactly once in settings.cfg, which is why some rows below
    // quote several lines to single out one Top, Color1 or Align.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("what");

    QTest::newRow("misspelt key") << "01"
                                  << "Icons = Bottom"
                                  << "Icnos = Bottom"
                                  << "settings.cfg:2: [SCREEN] Icnos"
                                  << "did you mean Icons?";
    QTest::newRow("key in lower case") << "01"
                                       << "Calendar = Yes"
                                       << "calendar = Yes"
                                       << "[SCREEN] calendar"
                                       << "did you mean Calendar?";
    // The old line is kept and IconOn added under it: a key that is right in one group is still a
    // fault in another, and the hint names the group it belongs to.
    QTest::newRow("key of another group") << "01"
                                          << "Binary = No"
                                          << "Binary = No\nIconOn = 40"
                                          << "[SCREEN] IconOn"
                                          << "belongs in [ICONS]";
    // The keys below the header now stand in an unknown group, yet they add no findings of their
    // own.
    QTest::newRow("misspelt group") << "01"
                                    << "[DAYOFWEEK]"
                                    << "[DAYOFWEK]"
                                    << "[DAYOFWEK]"
                                    << "did you mean [DAYOFWEEK]?";
    QTest::newRow("text in a number") << "01"
                                      << "Left = 24"
                                      << "Left = twenty"
                                      << "[HOUR] Left"
                                      << "'twenty' is not a number";
    // The same colour as 16777215, but numbers are accepted in decimal only.
    QTest::newRow("hex colour") << "01"
                                << "Color1 = 16777215\nColor2 = 662068\nTextSize = 14"
                                << "Color1 = 0xFFFFFF\nColor2 = 662068\nTextSize = 14"
                                << "[ICONTEXT] Color1"
                                << "'0xFFFFFF' is not a number";
    // The screen is 320 pixels high, so 319 is the last row on it. 321 is the one larger value
    // allowed, and it hides the item.
    QTest::newRow("position off screen")
        << "01"
        << "Top = 100\nSpace = 44\n\n[MIN]"
        << "Top = 400\nSpace = 44\n\n[MIN]"
        << "[HOUR] Top"
        << "400 is off the screen (expected 0 to 319, or 321 to hide)";
    QTest::newRow("negative position") << "03"
                                       << "Arrow1left = 5"
                                       << "Arrow1left = -20"
                                       << "[ICONS] Arrow1left"
                                       << "-20 is off the screen";
    // The width is a valid number by itself; the fault shows only when it is added to the
    // position.
    QTest::newRow("past the right edge") << "03"
                                         << "Width = 48"
                                         << "Width = 60"
                                         << "[ALBUMART] Width"
                                         << "reaches past the right edge";
    QTest::newRow("word not allowed") << "01"
                                      << "Align = Center\nColor1 = 16777215\nColor2 = "
                                         "662068\nTextSize = 13"
                                      << "Align = Centre\nColor1 = 16777215\nColor2 = "
                                         "662068\nTextSize = 13"
                                      << "[NOTES] Align"
                                      << "'Centre' is not Left, Right, Center";
    // The finding already places the line in [HOUR], and the keys below it are not reported as
    // strays. One missing bracket must not set off a list of follow-up faults.
    QTest::newRow("broken header") << "01"
                                   << "[HOUR]"
                                   << "[HOUR"
                                   << "[HOUR]"
                                   << "'[HOUR' is not a group header; write it as [HOUR]";
    // A missing file is reported at the setting that asks for it, here DigitalClock, so the author
    // finds the line to change. A folder gone altogether gives one finding, not one for each
    // digit.
    QTest::newRow("missing hour-digit folder") << "01"
                                               << "rm hour"
                                               << ""
                                               << "[SCREEN] DigitalClock"
                                               << "the folder hour/ is missing";
    QTest::newRow("missing digit") << "01"
                                   << "rm hour/7.png"
                                   << ""
                                   << "[SCREEN] DigitalClock"
                                   << "hour/ lacks 7.png";
    QTest::newRow("missing month") << "01"
                                   << "rm months/12.png"
                                   << ""
                                   << "[SCREEN] Calendar"
                                   << "months/ lacks 12.png";
    // Another skin and another setting: here Binary is what asks for the pictures in min/.
    QTest::newRow("missing value picture") << "02"
                                           << "rm min/59.png"
                                           << ""
                                           << "[SCREEN] Binary"
                                           << "min/ lacks 59.png";
    QTest::newRow("missing hand") << "03"
                                  << "rm hhand.png"
                                  << ""
                                  << "[SCREEN] Analog"
                                  << "hhand.png is missing";
    QTest::newRow("missing face") << "03"
                                  << "rm face.png"
                                  << ""
                                  << "[ANALOG] Image"
                                  << "face.png is missing";
    QTest::newRow("missing own base") << "03"
                                      << "rm base.png"
                                      << ""
                                      << "[SCREEN] OwnBase"
                                      << "base.png is missing";
    // The file exists but holds plain text, so looking for its name alone would not find this
    // fault.
    QTest::newRow("unreadable wallpaper") << "01"
                                          << "garble skin.png"
                                          << ""
                                          << "[SCREEN] Wallpaper"
                                          << "skin.png cannot be read as a picture";
    // A skin names only its own files: never one above its folder, nor one a link leads to.
    QTest::newRow("wallpaper above the skin") << "01"
                                              << "Wallpaper = skin.png"
                                              << "Wallpaper = ../../../../outside.png"
                                              << "[SCREEN] Wallpaper"
                                              << "leaves the skin's folder";
    // An absolute path is refused for where it points, before it matters whether such a file
    // exists.
    QTest::newRow("face by a host path") << "03"
                                         << "Image = face.png"
                                         << "Image = /etc/hostname"
                                         << "[ANALOG] Image"
                                         << "leaves the skin's folder";
    // The name in settings.cfg stays skin.png and looks harmless; the check has to follow the link
    // to see that the file lies elsewhere.
    QTest::newRow("wallpaper a link out") << "01"
                                          << "link skin.png"
                                          << ""
                                          << "[SCREEN] Wallpaper"
                                          << "leaves the skin's folder";
    // The settings file is held to the same rule, and the finding has no group or key, as it is
    // about the file itself.
    QTest::newRow("settings.cfg a link out") << "01"
                                             << "link settings.cfg"
                                             << ""
                                             << "settings.cfg"
                                             << "leads out of the skin's folder";
    // Without an equals sign the line is neither a key with its value nor a group header.
    QTest::newRow("garbage line") << "01"
                                  << "[MONTH]"
                                  << "[MONTH]\nLeft 150"
                                  << "[MONTH]"
                                  << "'Left 150' is neither";
    // The first 40 characters are quoted, followed by the full length, so one bad line cannot
    // flood the output.
    QTest::newRow("long garbage line, quoted in part")
        << "01"
        << "[MONTH]"
        << "[MONTH]\n" + QString(5000, QLatin1Char('x')) << "[MONTH]"
        << "'" + QString(40, QLatin1Char('x')) + "... (5000 characters)' is neither";
    // Wallpapers: "picture W H" writes a picture of that size, "cut" the first 40 bytes of one.
    QTest::newRow("wallpaper of the screen's size") << "01"
                                                    << "picture 240 320"
                                                    << ""
                                                    << ""
                                                    << "";
    // A decoded pixel takes 4 bytes: 3000 * 3000 * 4 = 36000000 bytes, which is 34 MB when divided
    // by 1024 twice. That is below the 128 MB limit, so the finding is about waste.
    QTest::newRow("wallpaper far larger than the screen")
        << "01"
        << "picture 3000 3000"
        << ""
        << "[SCREEN] Wallpaper"
        << "skin.png is 3000 x 3000 pixels, far larger than the 240 x 320 screen: it takes 34 MB";
    // 6000 * 6000 * 4 = 144000000 bytes are 137 MB, above the limit, so this finding says that
    // nothing is drawn.
    QTest::newRow("wallpaper beyond what the desktop loads")
        << "01"
        << "picture 6000 6000"
        << ""
        << "[SCREEN] Wallpaper"
        << "skin.png is 6000 x 6000 pixels and would take 137 MB, more than the 128 MB a picture "
           "may take: the desktop draws nothing there";
    // The header still gives a fitting size of 240 x 320, so the damage shows only when the pixels
    // are read.
    QTest::newRow("wallpaper cut short") << "01"
                                         << "cut"
                                         << ""
                                         << "[SCREEN] Wallpaper"
                                         << "skin.png is damaged or cut short";
}

void TestSkinCheck::oneFaultOneFinding()
{
    QFETCH(QString, skin);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, where);
    QFETCH(QString, what);

    QTemporaryDir tmp;
    const QString dir = tmp.filePath(skin);
    // The change is made to a copy, so the shipped skin stays as it is for the other rows.
    QVERIFY(TestSupport::copyTree(Shipped + skin, dir, TestSupport::Links::Keep));
    if (from.startsWith(QLatin1String("rm "))) {
        const QString path = dir + QLatin1Char('/') + from.mid(3);
        // One command serves both kinds: "rm hour" names a folder, "rm hour/7.png" a file.
        QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
    } else if (from.startsWith(QLatin1String("link "))) {
        // The file moves out of the skin, and a link to it takes its place.
        const QString path = dir + QLatin1Char('/') + from.mid(5);
        // Lies beside the skin's folder, so it is outside the skin but still goes away with the
        // temporary directory.
        const QString outside = tmp.filePath(QStringLiteral("outside-") + from.mid(5));
        // The file has to move before the link is made, since QFile::link() does not overwrite.
        QVERIFY(QFile::rename(path, outside));
        QVERIFY(QFile::link(outside, path));
    } else if (from.startsWith(QLatin1String("picture ")) || from == QLatin1String("cut")) {
        // "picture 240 320" gives three parts. "cut" gives one, and then the branch that reads
        // parts 1 and 2 is not evaluated.
        const QStringList size = from.split(QLatin1Char(' '));
        QFile file(dir + QStringLiteral("/skin.png"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(from == QLatin1String("cut") ? png(240, 320, false)
                                                : png(size.at(1).toInt(), size.at(2).toInt()));
    } else if (from.startsWith(QLatin1String("garble "))) {
        // The QFile lives in this block, as in the other branches that write, so it is closed and
        // flushed before check() reads the skin.
        QFile file(dir + QLatin1Char('/') + from.mid(7));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a picture");
    } else {
        QFile file(dir + QStringLiteral("/settings.cfg"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QString text = QString::fromUtf8(file.readAll());
        // Two matches would make two faults, and none would leave the copy intact. Either way an
        // edit to a shipped skin shows up here, with the text that no longer fits.
        QVERIFY2(text.count(from) == 1, qPrintable(from));
        text.replace(from, to);
        // Emptied before writing, or a replacement shorter than the original would leave the old
        // end of the file behind.
        QVERIFY(file.resize(0));
        file.write(text.toUtf8());
    }

    const QStringList findings = texts(SkinCheck::check(dir));
    if (where.isEmpty()) {
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
        return;
    }
    // Exactly one, so follow-up findings fail the row too. The size is checked before first() is
    // used.
    QCOMPARE(findings.size(), 1);
    // A finding begins with the full path, so output for several skins can be told apart.
    QVERIFY2(findings.first().startsWith(dir + QLatin1Char('/')), qPrintable(findings.first()));
    QVERIFY2(findings.first().contains(where), qPrintable(findings.first()));
    QVERIFY2(findings.first().contains(what), qPrintable(findings.first()));
}

// Faults of the settings' lines and of the pictures they name come out by line, as a compiler
// lists them, whatever part of the check found them.
void TestSkinCheck::findingsInLineOrder()
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("03"));
    QVERIFY(TestSupport::copyTree(Shipped + QStringLiteral("03"), dir, TestSupport::Links::Keep));
    QVERIFY(QFile::remove(dir + QStringLiteral("/hhand.png"))); // found at [SCREEN] Analog
    QFile file(dir + QStringLiteral("/settings.cfg"));
    QVERIFY(file.open(QIODevice::Append));
    // One misspelt key and one line that is neither header nor key. They stand at the end of the
    // file, far below the [SCREEN] line that the missing hand is reported at.
    file.write("\n[ALBUMART]\nWidht = 4\nnonsense\n");
    // check() opens the file by itself, and the appended lines may still be in this object's
    // buffer until it is closed.
    file.close();
    const QList<SkinCheck::Finding> findings = SkinCheck::check(dir);
    QCOMPARE(findings.size(), 3);
    QList<int> lines;
    for (const SkinCheck::Finding &f : findings)
        lines << f.line;
    // is_sorted() accepts equal neighbours, so two findings on one line would be in order.
    QVERIFY2(std::is_sorted(lines.cbegin(), lines.cend()), qPrintable(texts(findings).join('\n')));
    // The picture fault must come first because its line does, even if pictures are looked at
    // after the lines have been read.
    QVERIFY(findings.first().message.contains(QLatin1String("hhand.png")));
}

void TestSkinCheck::missingSkins_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("what");
    // The answer lists the folders that are there, so the user can pick one.
    QTest::newRow("unknown skin number") << "07"
                                         << "there is no skin '07' here (skins: 01, 02, 03, empty)";
    QTest::newRow("path instead of a name") << "../screen"
                                            << "'../screen' is not a skin name";
    // This folder and "." do exist, so asking whether the folder exists would let them through;
    // they must be refused as names.
    QTest::newRow("the folder above") << ".."
                                      << "'..' is not a skin name";
    QTest::newRow("the skins folder itself") << "."
                                             << "'.' is not a skin name";
    // A good name and an existing folder: this row gets past the name check and fails on the
    // contents.
    QTest::newRow("folder without settings") << "empty"
                                             << "settings.cfg: missing";
}

void TestSkinCheck::missingSkins()
{
    QFETCH(QString, name);
    QFETCH(QString, what);
    QTemporaryDir tmp;
    const QString skins = tmp.path() + QLatin1Char('/');
    // The folders stay empty; three of them serve to fill the list in the "unknown skin number"
    // message.
    for (const char *skin : { "01", "02", "03", "empty" })
        QVERIFY(QDir(skins).mkdir(QLatin1String(skin)));
    const QStringList findings = texts(SkinCheck::checkNamed(skins, name));
    QCOMPARE(findings.size(), 1);
    QVERIFY2(findings.first().contains(what), qPrintable(findings.first()));
}

void TestSkinCheck::nearestName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one letter swapped") << "Icnos"
                                        << "Icons";
    QTest::newRow("letter case") << "showdate"
                                 << "ShowDate";
    // Letter by letter SECS and Secs differ in three places, so a plain count of changes could
    // prefer another key. A match that differs in case alone has to win first.
    QTest::newRow("case beats a closer spelling") << "SECS"
                                                  << "Secs";
    QTest::newRow("one letter missing") << "Wallpapr"
                                        << "Wallpaper";
}

void TestSkinCheck::nearestName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The candidates are the real keys of [SCREEN], so a new key there can change which name is
    // nearest.
    QCOMPARE(SkinCheck::nearest(name, SkinCatalogue::keysOf(QStringLiteral("SCREEN"))), expected);
}

void TestSkinCheck::guideNamesEveryKey()
{
    // The guide must not fall behind the keys the desktop reads.
    QFile guide(QStringLiteral(SORBENIX_SOURCE_DIR "/docs/skins.md"));
    QVERIFY(guide.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(guide.readAll());
    // Groups and keys come from the catalogue, so a key added there fails this test until the
    // guide has it in backquotes. The search covers the whole text: a key that two groups share
    // needs one mention.
    for (const QString &group : SkinCatalogue::groups()) {
        QVERIFY2(text.contains(QStringLiteral("`[%1]`").arg(group)), qPrintable(group));
        for (const QString &key : SkinCatalogue::keysOf(group))
            QVERIFY2(text.contains(QStringLiteral("`%1`").arg(key)),
                qPrintable(group + QLatin1Char('/') + key));
    }
}

void TestSkinCheck::controlBytesNeverReachTheOutput()
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("hostile"));
    QVERIFY(QDir().mkpath(dir));
    QFile file(dir + QStringLiteral("/settings.cfg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(hostileSettings());
    file.close();
    const QStringList findings = texts(SkinCheck::check(dir));
    // With no findings there would be no output, and the check for control bytes would pass
    // without testing anything.
    QVERIFY(!findings.isEmpty());
    // Converted to UTF-8 first, so that U+009B is looked for in the bytes a terminal would get.
    const QByteArray all = findings.join(QLatin1Char('\n')).toUtf8();
    // A failure prints hex, so that the test's own message does not send the control bytes to the
    // terminal.
    QVERIFY2(!TestSupport::hasControlBytes(all), all.toHex(' ').constData());
    // Shown, not dropped: the author sees where the bytes are.
    QVERIFY2(all.contains("\\x1b]0;owned\\x07"), all.constData());
    // The NUL sits in the middle of a key name; its escape shows that the text was not cut off
    // there.
    QVERIFY2(all.contains("\\x00"), all.constData());
}

SORBENIX_TEST_GUILESS_MAIN(TestSkinCheck)

#include "tst_skincheck.moc"
