/*
 * Turns the text of a console key map into keys, and keys into the bytes of a .qmap. parse() goes
 * line by line, has keyOf() translate each symbol name and gives up at the first line it cannot
 * accept, so a caller gets the whole map or none of it. toQmap() then writes the list in the order
 * it has, without checking it again; the ranges and unique codes are parse()'s work.
 */
#include "keymapfile.h"

#include <QDataStream>
#include <QIODevice>
#include <QRegularExpression>

namespace Sim::KeyMapFile {

namespace {

constexpr quint32 QmapMagic = 0x514d4150; // "QMAP"
constexpr quint32 QmapVersion = 1;
constexpr quint16 NoText = 0xffff;
constexpr int MaxKeyCode = 0x2ff; // KEY_MAX of the Linux input layer

// A key of the numeric keypad, as Qt's own evdev map gives those: with Qt::KeypadModifier.
constexpr quint32 keypad(Qt::Key key)
{
    return quint32(key) | quint32(Qt::KeypadModifier);
}

struct Symbol
{
    const char *name;
    quint16 unicode;
    quint32 qtKey;
};

// The console key symbols a phone keypad uses, with the Qt key each one gives.
const Symbol Symbols[] = {
    { "Escape", NoText, Qt::Key_Escape },
    { "Return", NoText, Qt::Key_Return },
    { "KP_Enter", NoText, keypad(Qt::Key_Enter) },
    { "BackSpace", NoText, Qt::Key_Backspace },
    { "Tab", NoText, Qt::Key_Tab },
    { "Up", NoText, Qt::Key_Up },
    { "Down", NoText, Qt::Key_Down },
    { "Left", NoText, Qt::Key_Left },
    { "Right", NoText, Qt::Key_Right },
    { "Prior", NoText, Qt::Key_PageUp },
    { "Next", NoText, Qt::Key_PageDown },
    { "Home", NoText, Qt::Key_Home },
    { "End", NoText, Qt::Key_End },
    { "Insert", NoText, Qt::Key_Insert },
    { "Remove", NoText, Qt::Key_Delete },
    { "space", ' ', Qt::Key_Space },
    { "asterisk", '*', Qt::Key_Asterisk },
    { "numbersign", '#', Qt::Key_NumberSign },
    { "plus", '+', Qt::Key_Plus },
    { "minus", '-', Qt::Key_Minus },
    { "KP_Multiply", '*', keypad(Qt::Key_Asterisk) },
    { "KP_Divide", '/', keypad(Qt::Key_Slash) },
    { "zero", '0', Qt::Key_0 },
    { "one", '1', Qt::Key_1 },
    { "two", '2', Qt::Key_2 },
    { "three", '3', Qt::Key_3 },
    { "four", '4', Qt::Key_4 },
    { "five", '5', Qt::Key_5 },
    { "six", '6', Qt::Key_6 },
    { "seven", '7', Qt::Key_7 },
    { "eight", '8', Qt::Key_8 },
    { "nine", '9', Qt::Key_9 },
};

// Names are compared with their letter case, so "Return" is found and "return" is not. A name
// outside the table can still be a function key, which types no text.
std::optional<Key> keyOf(quint16 code, const QString &name)
{
    for (const Symbol &symbol : Symbols) {
        if (name == QLatin1String(symbol.name))
            return Key { code, symbol.unicode, symbol.qtKey };
    }
    // F1 to F24, as Qt numbers them.
    static const QRegularExpression function(QStringLiteral("^F([1-9]|1[0-9]|2[0-4])$"));
    const QRegularExpressionMatch f = function.match(name);
    // The pattern admits only 1 to 24, so toInt() cannot fail here: F12 gives Qt::Key_F1 + 11.
    if (f.hasMatch())
        return Key { code, NoText, quint32(Qt::Key_F1 + f.captured(1).toInt() - 1) };
    return std::nullopt;
}

} // namespace

// Needs a valid error pointer, since each failure writes through it; on success *error is left as
// it was.
std::optional<QList<Key>> parse(const QByteArray &text, QString *error)
{
    static const QRegularExpression keymaps(QStringLiteral("^keymaps\\s+(\\S+)$"));
    // The third group takes whatever follows the first symbol, so that extra symbols get an error
    // of their own below. "keycode 28 = Return" gives 28, Return and an empty third group.
    static const QRegularExpression keycode(
        QStringLiteral("^keycode\\s+(\\d+)\\s*=\\s*(\\S+)(\\s+\\S.*)?$"));
    QList<Key> keys;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Counts lines from 1, with blank and comment lines included, so the number matches what
        // an editor shows.
        const auto fail = [&](const QString &what) {
            *error = QStringLiteral("line %1: %2").arg(i + 1).arg(what);
            return std::nullopt;
        };
        // Trimming also drops the carriage return of a file with CRLF line ends, which would
        // otherwise stay at the end of the line.
        QString line = QString::fromUtf8(lines.at(i)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))
            || line.startsWith(QLatin1Char('!')))
            continue;
        if (const QRegularExpressionMatch m = keymaps.match(line); m.hasMatch()) {
            if (m.captured(1) != QLatin1String("0"))
                return fail(QStringLiteral("only the plain table is read (keymaps 0), not "
                                           "keymaps %1")
                                .arg(m.captured(1)));
            continue;
        }
        const QRegularExpressionMatch m = keycode.match(line);
        if (!m.hasMatch())
            return fail(QStringLiteral("not a \"keycode N = SYMBOL\" line: %1").arg(line));
        bool ok = false;
        const int code = m.captured(1).toInt(&ok);
        // A number too large for int leaves ok false. The range has to be checked before the cast
        // to quint16 below, which would wrap 65537 to 1.
        if (!ok || code < 1 || code > MaxKeyCode)
            return fail(QStringLiteral("key code %1 is out of range (1 to %2)")
                            .arg(m.captured(1))
                            .arg(MaxKeyCode));
        if (!m.captured(3).isEmpty())
            return fail(QStringLiteral("key code %1 has symbols for modifier tables, which are "
                                       "not read")
                            .arg(code));
        const std::optional<Key> key = keyOf(quint16(code), m.captured(2));
        if (!key)
            return fail(QStringLiteral("unknown key symbol %1").arg(m.captured(2)));
        // A linear search is enough: codes are unique and at most MaxKeyCode, so the list never
        // holds more than 767 keys.
        for (const Key &earlier : keys) {
            if (earlier.code == key->code)
                return fail(QStringLiteral("key code %1 is mapped twice").arg(code));
        }
        keys << *key;
    }
    if (keys.isEmpty()) {
        *error = QStringLiteral("no keycode lines");
        return std::nullopt;
    }
    return keys;
}

QByteArray toQmap(const QList<Key> &keys)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // The width of each value is part of the format, hence the casts here and below: a header of
    // 16 bytes, then 12 bytes per key, so two keys make 40 bytes.
    out << QmapMagic << QmapVersion << quint32(keys.size()) << quint32(0);
    for (const Key &key : keys) {
        // keycode, unicode, qtcode, modifiers, flags, special: plain table, no flags.
        out << key.code << key.unicode << key.qtKey << quint8(0) << quint8(0) << quint16(0);
    }
    return data;
}

} // namespace Sim::KeyMapFile
