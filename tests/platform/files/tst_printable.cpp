// Text from files and the bus, shown on a terminal: control characters are written out, the
// rest stays as it was.

#include "printable.h"
#include "testmain.h"

#include <QTest>

// Checks that control characters in text come out as visible escapes, both from a direct
// conversion and in messages sent through Qt's logging. Table rows drive the conversion, while the
// message test puts a recording handler in first and the program's handler on top of it, so what
// is recorded is the text after escaping.
class TestPrintable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printable_data();
    void printable();
    void messagesArePrintable();
};

void TestPrintable::printable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keepLines");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Wallpaper = a.png" << false << "Wallpaper = a.png";
    // The backslash in this text is not doubled, so an escape in the output looks the same as one
    // already in the input.
    QTest::newRow("accents and symbols")
        << QStringLiteral("café ✓ \\x") << false << QStringLiteral("café ✓ \\x");
    QTest::newRow("retitle") << "\x1b]0;owned\x07" << false << "\\x1b]0;owned\\x07";
    QTest::newRow("clear") << "\x1b[2J" << false << "\\x1b[2J";
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false
                         << "a\\x00b";
    QTest::newRow("carriage return, tab, DEL") << "a\rb\tc\x7f" << false << "a\\x0db\\x09c\\x7f";
    QTest::newRow("8-bit CSI") << QString(QChar(0x9b)) + "2J" << false << "\\x9b2J";
    // Characters past 0xff take four digits after a u, where 0x9b above takes two after an x.
    QTest::newRow("right-to-left override")
        << QString(QChar(0x202e)) + "gnp.exe" << false << "\\u202egnp.exe";
    QTest::newRow("line break, one line") << "a\nb" << false << "a\\x0ab";
    QTest::newRow("line break kept") << "a\nb\x1b" << true << "a\nb\\x1b";
}

void TestPrintable::printable()
{
    QFETCH(QString, text);
    QFETCH(bool, keepLines);
    QFETCH(QString, shown);
    QCOMPARE(Ezx::printable(text, keepLines ? Ezx::Lines::Keep : Ezx::Lines::Escape), shown);
}

namespace {
QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured.append(message);
}
} // namespace

void TestPrintable::messagesArePrintable()
{
    const QtMessageHandler test = qInstallMessageHandler(capture);
    Ezx::installPrintableMessages();
    qWarning("%s", "from a file: \x1b]0;owned\x07");
    qInfo("%s", "two\nlines");
    // The test's own handler goes back before the comparison, so a failure is reported through it
    // and not captured.
    qInstallMessageHandler(test);
    QCOMPARE(captured,
        QStringList(
            { QStringLiteral("from a file: \\x1b]0;owned\\x07"), QStringLiteral("two\nlines") }));
}

SORBENIX_TEST_GUILESS_MAIN(TestPrintable)

#include "tst_printable.moc"
