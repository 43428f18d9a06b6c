// Settings files: parsing anything, writing it back, and changing one key.
// Input: the file, then optionally "\xff\xff" group "\xff\xff" key "\xff\xff" value.

#include "fuzzcheck.h"
#include "settingsfile.h"

#include <QMap>
#include <QStringDecoder>

#include <cstdint>
#include <utility>

using Ezx::SettingsFile;

namespace {

using Entries = QMap<std::pair<QString, QString>, QString>;

// Flattens a file into a map sorted by group and key, so two files compare equal whatever order
// their entries stand in. The null group name is asked for besides those groups() gives.
Entries entries(const SettingsFile &file)
{
    Entries all;
    const QStringList groups = QStringList { QString() } + file.groups();
    for (const QString &group : groups) {
        for (const QString &key : file.keys(group)) {
            const std::optional<QString> value = file.value(group, key);
            // A key that keys() lists must have a value.
            FUZZ_CHECK(value.has_value());
            all.insert({ group, key }, *value);
        }
    }
    return all;
}

// Invalid bytes decode to U+FFFD, which encodes as EF BF BD, so they do not come back the same.
// ConvertInitialBom keeps a leading byte order mark, which would otherwise be dropped and make
// valid text compare unequal.
bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return QString(decoder.decode(bytes)).toUtf8() == bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\xff');
    QByteArray text = input;
    QList<QByteArray> edit;
    // "\xff\xff" separates: split() gives an empty part between the two bytes.
    const qsizetype cut = input.indexOf("\xff\xff");
    // The byte 0xff never occurs in UTF-8, so the cut cannot fall inside a valid character.
    // Without a separator the whole input is the file and edit stays empty.
    if (cut >= 0) {
        text = input.left(cut);
        for (const QByteArray &part : input.mid(cut + 2).split('\xff')) {
            if (!part.isEmpty() || edit.size() % 2 == 1)
                edit.append(part);
        }
    }

    const SettingsFile file = SettingsFile::parse(text);
    const QByteArray written = file.serialize();
    // Names that are not UTF-8 cannot be asked for by name; they still parse and write back.
    if (!isUtf8(text))
        return 0;
    const Entries before = entries(file);
    const SettingsFile again = SettingsFile::parse(written);
    FUZZ_CHECK(entries(again) == before);
    // Compared on its own, since a group without keys leaves no trace in the entries.
    FUZZ_CHECK(again.groups() == file.groups());
    // The first writing may differ from the input, but writing its reparse must give the same
    // bytes.
    FUZZ_CHECK(again.serialize() == written);

    if (edit.size() < 3)
        return 0;
    const QString group = QString::fromUtf8(edit.at(0));
    const QString key = QString::fromUtf8(edit.at(1));
    const QString value = QString::fromUtf8(edit.at(2));

    SettingsFile set = SettingsFile::parse(text);
    const bool storable = SettingsFile::isValidGroup(group) && SettingsFile::isValidKey(key)
        && SettingsFile::isValidValue(value);
    const bool changed = set.setValue(group, key, value);
    // With k = 1 in group A, setting k to 2 must change that entry alone; a refused edit must
    // leave all entries as they were.
    Entries expected = before;
    if (storable)
        expected.insert({ group, key }, value);
    else
        FUZZ_CHECK(!changed);
    FUZZ_CHECK(entries(SettingsFile::parse(set.serialize())) == expected);
    FUZZ_CHECK(entries(set) == expected);

    // Parsed afresh, so the edit above plays no part. Removing an absent key must change nothing.
    SettingsFile removed = SettingsFile::parse(text);
    removed.removeValue(group, key);
    expected = before;
    expected.remove({ group, key });
    FUZZ_CHECK(entries(SettingsFile::parse(removed.serialize())) == expected);
    return 0;
}
