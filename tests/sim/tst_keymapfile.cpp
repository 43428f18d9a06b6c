// The keypad's key map: the packaged console map read into the keys the idle screen takes, and
// written in the .qmap layout of Qt's evdev keyboard.

#include "keymapfile.h"
#include "phonekeys.h"
#include "testmain.h"

#include <QFile>
#include <QTest>

using Sim::KeyMapFile::Key;

// Tests both directions of the key map: parse() on the packaged file and on short faulty texts,
// then toQmap() on two keys built by hand, so that a parser fault can't upset the layout test.
class TestKeyMapFile : public QObject
{
    Q_OBJECT

private slots:
    void packagedMapGivesThePhoneKeys_data();
    void packagedMapGivesThePhoneKeys();
    void badLinesAreNamed_data();
    void badLinesAreNamed();
    void qmapLayout();
};

// Every key of the packaged map, by the code the keypad driver sends: the Qt key the desktop
// and the popups act on, and the text a digit, * or # types into the dialer.
void TestKeyMapFile::packagedMapGivesThePhoneKeys_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<QString>("text");
    // `qtKey` holds modifier bits along with the key, as for code 96. An empty `text` means that
    // the key types nothing.
    const struct
    {
        int code;
        int qtKey;
        const char *text;
    } rows[] = {
        { 1, Qt::Key_Escape, "" }, // the cancel key, made Ezx::Keys::Cancel by the kit
        { 28, Ezx::Keys::Select, "" },
        { 96, Ezx::Keys::Side | int(Qt::KeypadModifier), "" },
        { 103, Ezx::Keys::Up, "" },
        { 105, Ezx::Keys::Left, "" },
        { 106, Ezx::Keys::Right, "" },
        { 108, Ezx::Keys::Down, "" },
        { 104, Ezx::Keys::VolumeUp, "" },
        { 109, Ezx::Keys::VolumeDown, "" },
        { 59, Ezx::Keys::Call, "" },
        { 60, Ezx::Keys::HangUp, "" },
        { 61, Ezx::Keys::Clear, "" },
        { 62, Ezx::Keys::Music, "" },
        { 63, Ezx::Keys::Camera, "" },
        { 64, Ezx::Keys::Voice, "" },
        { 67, Ezx::Keys::SoftLeft, "" },
        { 87, Ezx::Keys::SoftRight, "" },
        { 55, Qt::Key_Asterisk, "*" },
        { 98, Qt::Key_NumberSign, "#" },
        { 2, Qt::Key_1, "1" },
        { 10, Qt::Key_9, "9" },
        { 11, Qt::Key_0, "0" },
    };
    // The code goes into the row's name, so a failure tells which key is wrong.
    for (const auto &row : rows)
        QTest::addRow("code %d", row.code)
            << row.code << row.qtKey << QString::fromLatin1(row.text);
}

void TestKeyMapFile::packagedMapGivesThePhoneKeys()
{
    // An absolute path from the build, so the test runs from any working folder.
    QFile file(QStringLiteral(SORBENIX_SOURCE_DIR "/packaging/keypad.kmap"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    const std::optional<QList<Key>> keys = Sim::KeyMapFile::parse(file.readAll(), &error);
    // parse() gives an empty optional on failure and the reason in `error`, which is printed here.
    // The value must not be read before this check.
    QVERIFY2(keys, qPrintable(error));
    // The rows name 22 codes; the total also catches a key added to or lost from the map that no
    // row names. Change it along with the packaged file.
    QCOMPARE(keys->size(), 29);

    QFETCH(int, code);
    QFETCH(int, qtKey);
    QFETCH(QString, text);
    const auto key = std::find_if(
        keys->cbegin(), keys->cend(), [code](const Key &k) { return k.code == code; });
    // Stops the test here if the code isn't mapped, since the end iterator must not be
    // dereferenced below.
    QVERIFY(key != keys->cend());
    QCOMPARE(int(key->qtKey), qtKey);
    // 0xffff stands for a key without text. The empty case is sorted out first because at(0) needs
    // at least one character.
    QCOMPARE(key->unicode, text.isEmpty() ? quint16(0xffff) : text.at(0).unicode());
}

void TestKeyMapFile::badLinesAreNamed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown symbol") << QByteArray("keycode 2 = one\nkeycode 3 = uno\n")
                                    << QStringLiteral("line 2: unknown key symbol uno");
    QTest::newRow("modifier table")
        << QByteArray("keycode 2 = one exclam\n")
        << QStringLiteral("line 1: key code 2 has symbols for modifier tables, which are not read");
    QTest::newRow("shift tables") << QByteArray("keymaps 0-1\n")
                                  << QStringLiteral(
                                         "line 1: only the plain table is read (keymaps 0), not "
                                         "keymaps 0-1");
    QTest::newRow("twice") << QByteArray("# keypad\nkeycode 2 = one\nkeycode 2 = two\n")
                           << QStringLiteral("line 3: key code 2 is mapped twice");
    QTest::newRow("code zero") << QByteArray("keycode 0 = one\n")
                               << QStringLiteral("line 1: key code 0 is out of range (1 to 767)");
    // 70000 doesn't fit the 16 bits that the .qmap layout has for a key code, so the message must
    // show the number as written, not a shortened one.
    QTest::newRow("code too big") << QByteArray("keycode 70000 = one\n")
                                  << QStringLiteral(
                                         "line 1: key code 70000 is out of range (1 to 767)");
    QTest::newRow("junk") << QByteArray("keycode = one\n")
                          << QStringLiteral("line 1: not a \"keycode N = SYMBOL\" line: "
                                            "keycode = one");
    // Both lines are accepted on their own, so the fault belongs to the whole text and the message
    // has no line number.
    QTest::newRow("no keys") << QByteArray("keymaps 0\n! nothing\n")
                             << QStringLiteral("no keycode lines");
    QTest::newRow("function key past F24")
        << QByteArray("keycode 59 = F25\n") << QStringLiteral("line 1: unknown key symbol F25");
}

void TestKeyMapFile::badLinesAreNamed()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QString said;
    // The optional is tested for being empty; the message is then compared whole, so its wording
    // is part of what this test fixes.
    QVERIFY(!Sim::KeyMapFile::parse(text, &said));
    QCOMPARE(said, error);
}

// Qt's loader reads a big-endian header (magic "QMAP", version 1, key count, compose count)
// and then keycode, unicode, qtcode, modifiers, flags and special of each key.
void TestKeyMapFile::qmapLayout()
{
    // The second key has no text, and its Qt key carries the keypad bit: 0x01000005 | 0x20000000 =
    // 0x21000005, the "21 00 00 05" below. The bit stays in qtcode and the modifiers byte stays 0.
    const QList<Key> keys = { { 98, '#', Qt::Key_NumberSign },
        { 96, 0xffff, quint32(Qt::Key_Enter) | quint32(Qt::KeypadModifier) } };
    // The header takes 16 bytes and each key 12 (2 + 2 + 4 + 1 + 1 + 2), so two keys make 40. Code
    // 98 is 00 62 and '#' is 00 23, high byte first.
    QCOMPARE(Sim::KeyMapFile::toQmap(keys).toHex(' '),
        QByteArray("51 4d 41 50 00 00 00 01 00 00 00 02 00 00 00 00 "
                   "00 62 00 23 00 00 00 23 00 00 00 00 "
                   "00 60 ff ff 21 00 00 05 00 00 00 00"));
}

SORBENIX_TEST_MAIN(TestKeyMapFile)
#include "tst_keymapfile.moc"
