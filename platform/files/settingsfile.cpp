/*
 * Parses a settings file into groups of lines, reads and changes values by group and key, and
 * writes it back with comments, blank and garbage lines kept. Text is held as spans: a begin of 0
 * or more points into the parsed m_text, a negative one is the complement of an offset into
 * m_added, which collects new text. Each group links its lines through next in writing order. Two
 * hash tables with linear probing hold indexes into m_groups and m_lines, so whatever changes the
 * lists must keep the tables in step.
 */
#include "settingsfile.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <cstring>
#include <limits>

namespace Ezx {

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
// Marks both an empty hash slot and the end of a group's line list.
constexpr qint32 NoIndex = -1;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

void trim(const char *&begin, const char *&end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
}

bool isBlankChar(QChar c)
{
    // The range is checked before the cast: U+0120 would otherwise shrink to 0x20 and pass for a
    // space.
    return c.unicode() < 0x80 && isBlank(char(c.unicode()));
}

bool hasOuterBlank(const QString &text)
{
    return !text.isEmpty() && (isBlankChar(text.front()) || isBlankChar(text.back()));
}

// NUL counts as well, because parse() drops it and the text would read back changed.
bool breaksLine(const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.isNull())
            return true;
    }
    return false;
}

// Text of the file as it stands: a byte-order mark at the start of a name or value is part of
// it (QString::fromUtf8() would drop it, and the name could not be asked for again).
QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

size_t hashOf(QByteArrayView name, size_t seed)
{
    return qHash(name, seed);
}

size_t entrySeed(qint32 group)
{
    return size_t(group) * size_t(0x9E3779B97F4A7C15ULL) + 1;
}

// A table at most half full, and never smaller than 16 slots.
qsizetype slotsFor(qsizetype count)
{
    // The size stays a power of two, because the searches wrap with size - 1 as a mask. 8 items
    // fit 16 slots, 9 need 32.
    qsizetype size = 16;
    while (size < count * 2)
        size *= 2;
    return size;
}

} // namespace

SettingsFile::SettingsFile()
{
    // Group 0 has no header and holds the lines before the first one; it exists even for an empty
    // file.
    m_groups.append(Group());
    m_groupSlots = Slots(slotsFor(1), NoIndex);
    indexGroup(0);
}

QByteArrayView SettingsFile::bytes(Span span) const
{
    if (span.begin >= 0)
        return QByteArrayView(m_text.constData() + span.begin, span.size);
    // The complement keeps offset 0 here apart from offset 0 in m_text: it is stored as -1.
    return QByteArrayView(m_added.constData() + ~span.begin, span.size);
}

SettingsFile::Span SettingsFile::add(const QByteArray &text)
{
    const Span span { ~qint32(m_added.size()), qint32(text.size()) };
    m_added += text;
    return span;
}

qint32 SettingsFile::findGroup(QByteArrayView name) const
{
    const qsizetype mask = m_groupSlots.size() - 1;
    // The search ends at an empty slot at the latest, which the half-full limit guarantees.
    for (qsizetype i = qsizetype(hashOf(name, 0)) & mask;; i = (i + 1) & mask) {
        const qint32 g = m_groupSlots[i];
        if (g == NoIndex || bytes(m_groups[g].name) == name)
            return g;
    }
}

qint32 SettingsFile::findEntry(qint32 group, QByteArrayView key) const
{
    if (m_entrySlots.isEmpty())
        return NoIndex;
    const qsizetype mask = m_entrySlots.size() - 1;
    for (qsizetype i = qsizetype(hashOf(key, entrySeed(group))) & mask;; i = (i + 1) & mask) {
        const qint32 l = m_entrySlots[i];
        if (l == NoIndex || (m_lines[l].group == group && bytes(m_lines[l].key) == key))
            return l;
    }
}

void SettingsFile::indexGroup(qint32 group)
{
    // The new group is already in m_groups here, so the ninth one (18 > 16) moves the table to 32
    // slots and puts the earlier groups in again first.
    if (m_groups.size() * 2 > m_groupSlots.size()) {
        m_groupSlots = Slots(slotsFor(m_groups.size()), NoIndex);
        for (qint32 g = 0; g < group; ++g)
            indexGroup(g);
    }
    const QByteArrayView name = bytes(m_groups[group].name);
    const qsizetype mask = m_groupSlots.size() - 1;
    qsizetype i = qsizetype(hashOf(name, 0)) & mask;
    while (m_groupSlots[i] != NoIndex)
        i = (i + 1) & mask;
    m_groupSlots[i] = group;
}

void SettingsFile::indexEntry(qint32 line)
{
    // Entries are added again from the old table, where each key of a group stands once, so their
    // order does not matter. The new table already has room for them, so the nested calls do not
    // grow it again.
    if ((m_entryCount + 1) * 2 > m_entrySlots.size()) {
        Slots old = std::move(m_entrySlots);
        m_entrySlots = Slots(slotsFor(m_entryCount + 1), NoIndex);
        m_entryCount = 0;
        for (qint32 l : old) {
            if (l != NoIndex)
                indexEntry(l);
        }
    }
    const Line &entry = m_lines[line];
    const QByteArrayView key = bytes(entry.key);
    const qsizetype mask = m_entrySlots.size() - 1;
    qsizetype i = qsizetype(hashOf(key, entrySeed(entry.group))) & mask;
    for (;; i = (i + 1) & mask) {
        const qint32 l = m_entrySlots[i];
        if (l == NoIndex) {
            ++m_entryCount;
            break;
        }
        // A repeated key: the last one wins.
        if (m_lines[l].group == entry.group && bytes(m_lines[l].key) == key)
            break;
    }
    m_entrySlots[i] = line;
}

// Walks the lists in writing order, so the last copy of a repeated key wins again, as it did in
// parse().
void SettingsFile::rebuildIndex()
{
    m_entrySlots.clear();
    m_entryCount = 0;
    for (const Group &group : std::as_const(m_groups)) {
        for (qint32 l = group.first; l != NoIndex; l = m_lines[l].next) {
            if (m_lines[l].key.size > 0)
                indexEntry(l);
        }
    }
}

void SettingsFile::appendToGroup(qint32 group, qint32 line)
{
    Group &g = m_groups[group];
    m_lines[line].group = group;
    if (g.last == NoIndex)
        g.first = line;
    else
        m_lines[g.last].next = line;
    g.last = line;
}

SettingsFile SettingsFile::parse(const QByteArray &data)
{
    SettingsFile file;
    // Offsets are 32-bit; the readers refuse files anywhere near that size.
    file.m_text = data.left(std::numeric_limits<qint32>::max() / 2);
    const char *const base = file.m_text.constData();
    const qsizetype size = file.m_text.size();
    qsizetype pos = 0;
    if (file.m_text.startsWith(ByteOrderMark)) {
        file.m_byteOrderMark = true;
        pos = 3;
    }
    file.m_lines.reserve(file.m_text.count('\n') + 1);
    qint32 current = 0;

    while (pos < size) {
        const void *newline = std::memchr(base + pos, '\n', size_t(size - pos));
        const qsizetype end = newline ? static_cast<const char *>(newline) - base : size;
        if (file.m_lines.isEmpty() && newline && end > 0 && base[end - 1] == '\r')
            file.m_lineEnd = "\r\n";

        Line line;
        line.text = { qint32(pos), qint32(end - pos) };
        const char *begin = base + pos;
        const char *stop = base + end;
        qint32 shift = qint32(pos); // Span begin of *begin
        // NUL bytes carry nothing readable; drop them so the rest of the line still counts.
        if (std::memchr(begin, '\0', size_t(stop - begin))) {
            QByteArray cleaned(begin, stop - begin);
            cleaned.removeIf([](char c) { return c == '\0'; });
            // The cleaned copy only feeds the spans of names and values; line.text still covers
            // the original bytes, so the NULs are written back.
            shift = file.add(cleaned).begin;
            begin = file.m_added.constData() + ~shift;
            stop = begin + cleaned.size();
        }
        const char *const lineBegin = begin;
        const auto spanOf = [&](const char *from, const char *to) {
            const qint32 offset = qint32(from - lineBegin);
            // Offsets in m_added are stored as complements, so moving 5 bytes on turns -11 (offset
            // 10) into -16 (offset 15).
            return Span { shift >= 0 ? shift + offset : shift - offset, qint32(to - from) };
        };
        trim(begin, stop);

        const qint32 index = qint32(file.m_lines.size());
        if (begin < stop && (*begin == '#' || *begin == ';')) {
            file.m_lines.append(line); // comment
            file.appendToGroup(current, index);
        } else if (begin < stop && *begin == '[' && stop[-1] == ']' && stop - begin >= 2) {
            const char *nameBegin = begin + 1;
            const char *nameEnd = stop - 1;
            trim(nameBegin, nameEnd);
            const Span name = spanOf(nameBegin, nameEnd);
            file.m_lines.append(line);
            // An empty name, from "[]", finds group 0 and goes on there.
            const qint32 known = file.findGroup(file.bytes(name));
            if (known != NoIndex) {
                // A repeated header continues the earlier group; the line itself stays put.
                current = known;
                file.appendToGroup(current, index);
            } else {
                current = qint32(file.m_groups.size());
                file.m_groups.append(Group { name, index, NoIndex, NoIndex });
                file.indexGroup(current);
                // The first header is not in the group's line list; serialize() writes it from
                // Group::header.
                file.m_lines[index].group = current;
            }
        } else {
            const void *eq = begin < stop ? std::memchr(begin, '=', size_t(stop - begin)) : nullptr;
            // Without "=" the key stays empty, as it does for "= 5"; such a line is kept as text
            // but not indexed. The first "=" divides, so "a = b = c" has the key "a" and the value
            // "b = c".
            const char *keyEnd = eq ? static_cast<const char *>(eq) : begin;
            const char *keyBegin = begin;
            trim(keyBegin, keyEnd);
            if (keyBegin < keyEnd) {
                const char *valueBegin = static_cast<const char *>(eq) + 1;
                const char *valueEnd = stop;
                trim(valueBegin, valueEnd);
                line.key = spanOf(keyBegin, keyEnd);
                line.value = spanOf(valueBegin, valueEnd);
            }
            // An entry, or a blank or garbage line kept as it is.
            file.m_lines.append(line);
            file.appendToGroup(current, index);
            if (line.key.size > 0)
                file.indexEntry(index);
        }
        pos = newline ? end + 1 : size;
    }
    file.m_groups.squeeze();
    return file;
}

QByteArray SettingsFile::serialize() const
{
    QByteArray out;
    out.reserve(m_text.size() + m_added.size() + 256);
    if (m_byteOrderMark)
        out += ByteOrderMark;
    const QByteArray blankLine = m_lineEnd + m_lineEnd;
    const auto put = [&](qint32 index) {
        const Line &line = m_lines[index];
        out += bytes(line.text);
        // A parsed line still carries its own "\r", so a bare "\n" completes it; added text has no
        // line end of its own. A last line without a newline gains one.
        out += line.text.begin >= 0 ? QByteArrayView("\n") : QByteArrayView(m_lineEnd);
    };
    // Lines come out group by group: a file with [A], [B] and [A] again is written as both parts
    // of A followed by B.
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        const Group &group = m_groups[g];
        if (g > 0) {
            if (group.header != NoIndex) {
                put(group.header);
            } else {
                // A new group is set off by a blank line unless one is there already or nothing
                // but the byte-order mark has been written.
                if (out.size() > (m_byteOrderMark ? 3 : 0) && !out.endsWith(blankLine)
                    && !out.endsWith("\n\n"))
                    out += m_lineEnd;
                out += '[';
                out += bytes(group.name);
                out += ']';
                out += m_lineEnd;
            }
        }
        for (qint32 l = group.first; l != NoIndex; l = m_lines[l].next)
            put(l);
    }
    return out;
}

std::optional<QString> SettingsFile::value(const QString &group, const QString &key) const
{
    const qint32 g = findGroup(group.toUtf8());
    if (g == NoIndex)
        return std::nullopt;
    const qint32 line = findEntry(g, key.toUtf8());
    if (line == NoIndex)
        return std::nullopt;
    // A key with nothing after "=" gives an empty string, unlike an absent key, which gives
    // nullopt.
    return decode(bytes(m_lines[line].value));
}

QStringList SettingsFile::groups() const
{
    QStringList names;
    names.reserve(m_groups.size() - 1);
    for (qsizetype g = 1; g < m_groups.size(); ++g)
        names.append(decode(bytes(m_groups[g].name)));
    return names;
}

QStringList SettingsFile::keys(const QString &group) const
{
    QStringList names;
    const qint32 g = findGroup(group.toUtf8());
    if (g == NoIndex)
        return names;
    // The views stay valid because nothing here changes the text buffers. A repeated key is listed
    // once, at its first place, though value() reads the last copy.
    QSet<QByteArrayView> seen;
    for (qint32 l = m_groups[g].first; l != NoIndex; l = m_lines[l].next) {
        const QByteArrayView key = bytes(m_lines[l].key);
        if (!key.isEmpty() && !seen.contains(key)) {
            seen.insert(key);
            names.append(decode(key));
        }
    }
    return names;
}

bool SettingsFile::isValidGroup(const QString &group)
{
    // The empty name is valid and means group 0. A "]" may stand inside a name: "[a]b]" reads as
    // "a]b", since parse() looks at the last character.
    return !breaksLine(group) && !hasOuterBlank(group);
}

bool SettingsFile::isValidKey(const QString &key)
{
    // "[" would make the line read as a group header, a byte-order mark vanish at the start.
    return !key.isEmpty() && !breaksLine(key) && !hasOuterBlank(key)
        && !key.contains(QLatin1Char('=')) && !key.startsWith(QLatin1Char('#'))
        && !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('['))
        && !key.startsWith(QChar(0xFEFF));
}

bool SettingsFile::isValidValue(const QString &value)
{
    return !breaksLine(value) && !hasOuterBlank(value);
}

QString SettingsFile::trimmed(const QString &text)
{
    // Line breaks are not blanks here, so text ending in "\n" keeps it and isValidValue() still
    // refuses it.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankChar(text[begin]))
        ++begin;
    while (end > begin && isBlankChar(text[end - 1]))
        --end;
    return (begin == 0 && end == text.size()) ? text : text.mid(begin, end - begin);
}

qint32 SettingsFile::groupFor(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    const qint32 known = findGroup(utf8);
    if (known != NoIndex)
        return known;
    const qint32 added = qint32(m_groups.size());
    m_groups.append(Group { add(utf8), NoIndex, NoIndex, NoIndex });
    indexGroup(added);
    return added;
}

bool SettingsFile::setValue(const QString &group, const QString &key, const QString &value)
{
    // Checked before groupFor(), so a refused call does not leave a new empty group behind. False
    // also comes back when the value is already the one stored.
    if (!isValidGroup(group) || !isValidKey(key) || !isValidValue(value))
        return false;
    const qint32 g = groupFor(group);
    const QByteArray keyBytes = key.toUtf8();
    const QByteArray valueBytes = value.toUtf8();
    const Span text = add(keyBytes + " = " + valueBytes);
    const Span keySpan { text.begin, qint32(keyBytes.size()) };
    // The value starts after the key and the three bytes " = ", which is a subtraction in
    // complement form: text at -11 and a 4-byte key give -18, offset 17.
    const Span valueSpan { text.begin - qint32(keyBytes.size()) - 3, qint32(valueBytes.size()) };

    const qint32 known = findEntry(g, keyBytes);
    if (known != NoIndex) {
        Line &line = m_lines[known];
        if (bytes(line.value) == valueBytes) {
            // Takes back the text just added, the last in m_added, so setting the same value
            // repeatedly does not grow it.
            m_added.truncate(~text.begin);
            return false;
        }
        // The line keeps its index and the key its bytes, so the hash slot and the place in the
        // list stay right.
        line.text = text;
        line.key = keySpan;
        line.value = valueSpan;
        return true;
    }
    // New keys go after the group's last entry, before the blank or comment lines that
    // usually lead to the next group.
    qint32 after = NoIndex;
    for (qint32 l = m_groups[g].first; l != NoIndex; l = m_lines[l].next) {
        if (m_lines[l].key.size > 0)
            after = l;
    }
    const qint32 index = qint32(m_lines.size());
    m_lines.append(Line { text, keySpan, valueSpan, g, NoIndex });
    Group &target = m_groups[g];
    // In a group without entries the new line comes first, ahead of any comments there.
    if (after == NoIndex) {
        m_lines[index].next = target.first;
        target.first = index;
    } else {
        m_lines[index].next = m_lines[after].next;
        m_lines[after].next = index;
    }
    if (m_lines[index].next == NoIndex)
        target.last = index;
    indexEntry(index);
    return true;
}

bool SettingsFile::removeValue(const QString &group, const QString &key)
{
    const qint32 g = findGroup(group.toUtf8());
    const QByteArray keyBytes = key.toUtf8();
    if (g == NoIndex || findEntry(g, keyBytes) == NoIndex)
        return false;
    // Every copy of a repeated key goes, or an earlier one would show through.
    Group &target = m_groups[g];
    qint32 previous = NoIndex;
    for (qint32 l = target.first; l != NoIndex;) {
        const qint32 next = m_lines[l].next;
        if (bytes(m_lines[l].key) == keyBytes && m_lines[l].key.size > 0) {
            if (previous == NoIndex)
                target.first = next;
            else
                m_lines[previous].next = next;
            if (target.last == l)
                target.last = previous;
        } else {
            previous = l;
        }
        l = next;
    }
    // Emptying single slots would cut off entries that were probed past them, so the table is made
    // anew. The removed lines stay in m_lines but hang in no list, so they are neither written nor
    // found.
    rebuildIndex();
    return true;
}

} // namespace Ezx
