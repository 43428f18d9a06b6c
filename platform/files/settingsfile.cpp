#include "settingsfile.h"

#include <QSet>

#include <cstring>

namespace Ezx {

namespace {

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

QString decode(const char *begin, const char *end)
{
    return QString::fromUtf8(begin, end - begin);
}

bool isBlankChar(QChar c)
{
    return c.unicode() < 0x80 && isBlank(char(c.unicode()));
}

bool hasOuterBlank(const QString &text)
{
    return !text.isEmpty() && (isBlankChar(text.front()) || isBlankChar(text.back()));
}

bool breaksLine(const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.isNull())
            return true;
    }
    return false;
}

} // namespace

void SettingsFile::Group::reindex()
{
    index.clear();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].key.isEmpty())
            index.insert(lines[i].key, i);
    }
}

SettingsFile::SettingsFile()
{
    m_groups.append(Group());
    m_groupIndex.insert(QString(), 0);
}

SettingsFile SettingsFile::parse(const QByteArray &data)
{
    SettingsFile file;
    file.m_data = data;
    const char *const base = data.constData();
    const qsizetype size = data.size();
    qsizetype current = 0;
    QByteArray cleaned;

    for (qsizetype pos = 0; pos < size;) {
        const void *newline = std::memchr(base + pos, '\n', size_t(size - pos));
        const qsizetype end = newline ? static_cast<const char *>(newline) - base : size;
        if (pos == 0 && newline && end > 0 && base[end - 1] == '\r')
            file.m_lineEnd = "\r\n";

        Line line;
        line.start = pos;
        line.length = end - pos;
        const char *begin = base + pos;
        const char *stop = base + end;
        // NUL bytes carry nothing readable; drop them so the rest of the line still counts.
        if (std::memchr(begin, '\0', size_t(stop - begin))) {
            cleaned = QByteArray(begin, stop - begin);
            cleaned.removeIf([](char c) { return c == '\0'; });
            begin = cleaned.constData();
            stop = begin + cleaned.size();
        }
        trim(begin, stop);

        Group *group = &file.m_groups[current];
        if (begin < stop && (*begin == '#' || *begin == ';')) {
            group->lines.append(line); // comment
        } else if (begin < stop && *begin == '[' && stop[-1] == ']' && stop - begin >= 2) {
            const char *nameBegin = begin + 1;
            const char *nameEnd = stop - 1;
            trim(nameBegin, nameEnd);
            const QString name = decode(nameBegin, nameEnd);
            const auto known = file.m_groupIndex.constFind(name);
            if (known != file.m_groupIndex.constEnd()) {
                // A repeated header continues the earlier group; the line itself stays put.
                current = *known;
                file.m_groups[current].lines.append(line);
            } else {
                Group added;
                added.name = name;
                added.headerStart = line.start;
                added.headerLength = line.length;
                current = file.m_groups.size();
                file.m_groups.append(added);
                file.m_groupIndex.insert(name, current);
            }
        } else {
            const void *eq = begin < stop ? std::memchr(begin, '=', size_t(stop - begin)) : nullptr;
            const char *keyEnd = eq ? static_cast<const char *>(eq) : begin;
            const char *keyBegin = begin;
            trim(keyBegin, keyEnd);
            if (keyBegin < keyEnd) {
                const char *valueBegin = static_cast<const char *>(eq) + 1;
                const char *valueEnd = stop;
                trim(valueBegin, valueEnd);
                line.key = decode(keyBegin, keyEnd);
                line.value = decode(valueBegin, valueEnd);
                // A repeated key: the last one wins.
                group->index.insert(line.key, group->lines.size());
            }
            group->lines.append(line); // an entry, or a blank or garbage line kept as it is
        }
        pos = newline ? end + 1 : size;
    }
    return file;
}

void SettingsFile::appendLine(QByteArray &out, qsizetype start, qsizetype length) const
{
    out.append(m_data.constData() + start, length);
    out.append('\n');
}

QByteArray SettingsFile::serialize() const
{
    QByteArray out;
    out.reserve(m_data.size() + 256);
    const QByteArray blankLine = m_lineEnd + m_lineEnd;
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        const Group &group = m_groups[g];
        if (g > 0) {
            if (group.headerStart >= 0) {
                appendLine(out, group.headerStart, group.headerLength);
            } else {
                if (!out.isEmpty() && !out.endsWith(blankLine) && !out.endsWith("\n\n"))
                    out += m_lineEnd;
                out += '[' + group.name.toUtf8() + ']' + m_lineEnd;
            }
        }
        for (const Line &line : group.lines) {
            if (line.start >= 0)
                appendLine(out, line.start, line.length);
            else
                out += line.key.toUtf8() + " = " + line.value.toUtf8() + m_lineEnd;
        }
    }
    return out;
}

const QString *SettingsFile::value(const QString &group, const QString &key) const
{
    const auto g = m_groupIndex.constFind(group);
    if (g == m_groupIndex.constEnd())
        return nullptr;
    const Group &found = m_groups[*g];
    const auto line = found.index.constFind(key);
    if (line == found.index.constEnd())
        return nullptr;
    return &found.lines[*line].value;
}

QStringList SettingsFile::groups() const
{
    QStringList names;
    names.reserve(m_groups.size() - 1);
    for (qsizetype g = 1; g < m_groups.size(); ++g)
        names.append(m_groups[g].name);
    return names;
}

QStringList SettingsFile::keys(const QString &group) const
{
    QStringList names;
    const auto g = m_groupIndex.constFind(group);
    if (g == m_groupIndex.constEnd())
        return names;
    QSet<QString> seen;
    for (const Line &line : m_groups[*g].lines) {
        if (!line.key.isEmpty() && !seen.contains(line.key)) {
            seen.insert(line.key);
            names.append(line.key);
        }
    }
    return names;
}

bool SettingsFile::isValidGroup(const QString &group)
{
    return !breaksLine(group) && !hasOuterBlank(group);
}

bool SettingsFile::isValidKey(const QString &key)
{
    return !key.isEmpty() && !breaksLine(key) && !hasOuterBlank(key)
        && !key.contains(QLatin1Char('=')) && !key.startsWith(QLatin1Char('#'))
        && !key.startsWith(QLatin1Char(';'));
}

bool SettingsFile::isValidValue(const QString &value)
{
    return !breaksLine(value) && !hasOuterBlank(value);
}

QString SettingsFile::trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankChar(text[begin]))
        ++begin;
    while (end > begin && isBlankChar(text[end - 1]))
        --end;
    return (begin == 0 && end == text.size()) ? text : text.mid(begin, end - begin);
}

SettingsFile::Group &SettingsFile::groupFor(const QString &name)
{
    const auto known = m_groupIndex.constFind(name);
    if (known != m_groupIndex.constEnd())
        return m_groups[*known];
    Group added;
    added.name = name;
    m_groupIndex.insert(name, m_groups.size());
    m_groups.append(added);
    return m_groups.last();
}

bool SettingsFile::setValue(const QString &group, const QString &key, const QString &value)
{
    if (!isValidGroup(group) || !isValidKey(key) || !isValidValue(value))
        return false;
    Group &g = groupFor(group);
    const auto known = g.index.constFind(key);
    if (known != g.index.constEnd()) {
        Line &line = g.lines[*known];
        if (line.value == value)
            return false;
        line.value = value;
        line.start = -1;
        return true;
    }
    // New keys go after the group's last entry, before the blank or comment lines that
    // usually lead to the next group.
    qsizetype at = g.lines.size();
    while (at > 0 && g.lines[at - 1].key.isEmpty())
        --at;
    Line line;
    line.key = key;
    line.value = value;
    g.lines.insert(at, line);
    g.reindex();
    return true;
}

bool SettingsFile::removeValue(const QString &group, const QString &key)
{
    const auto known = m_groupIndex.constFind(group);
    if (known == m_groupIndex.constEnd())
        return false;
    Group &g = m_groups[*known];
    if (!g.index.contains(key))
        return false;
    // Every copy of a repeated key goes, or an earlier one would show through.
    g.lines.removeIf([&key](const Line &line) { return line.key == key; });
    g.reindex();
    return true;
}

} // namespace Ezx
