#pragma once
// The keypad's key map: a console key map (the loadkeys format of packaging/keypad.kmap) turned
// into the .qmap file that Qt's evdev keyboard loads (QT_QPA_EVDEV_KEYBOARD_PARAMETERS
// keymap=FILE), which Debian ships no converter for. Only the plain table is read: the phone's
// keypad has no shift or other modifier keys.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace Sim::KeyMapFile {

struct Key
{
    quint16 code; // the evdev key code
    quint16 unicode; // the text the key types, 0xffff for none
    quint32 qtKey; // Qt's key code with its modifier bits (Qt::KeypadModifier on KP_ keys)

    bool operator==(const Key &other) const
    {
        return code == other.code && unicode == other.unicode && qtKey == other.qtKey;
    }
};

// The keys of a console key map, or nothing with *error set to "line N: what is wrong".
std::optional<QList<Key>> parse(const QByteArray &text, QString *error);

// The .qmap of KEYS: Qt's header (magic, version 1, key count, no compose table) and one
// mapping per key, in QDataStream's big-endian layout.
QByteArray toQmap(const QList<Key> &keys);

} // namespace Sim::KeyMapFile
