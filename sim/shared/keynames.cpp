/*
 * Translates key names from the command line into Qt 2 key codes. qt2KeyCode() tries a single
 * digit, then the name table, then the function keys; each of them yields a present-day Qt code,
 * which passes through toQt2() before it is returned.
 */
#include "keynames.h"

#include "phonekeys.h"

namespace Sim {

namespace {

struct NamedKey
{
    const char *name;
    int qtKey;
};

const NamedKey NamedKeys[] = {
    { "RETURN", Qt::Key_Return },
    { "ENTER", Qt::Key_Enter },
    { "LEFT", Qt::Key_Left },
    { "UP", Qt::Key_Up },
    { "RIGHT", Qt::Key_Right },
    { "DOWN", Qt::Key_Down },
    { "PRIOR", Qt::Key_PageUp },
    { "NEXT", Qt::Key_PageDown },
    { "ASTERISK", Qt::Key_Asterisk },
    { "NUMBERSIGN", Qt::Key_NumberSign },
    { "SOFTLEFT", Ezx::Keys::SoftLeft },
    { "SOFTRIGHT", Ezx::Keys::SoftRight },
    // The README's key table: the PC keys by their names, as the window maps them.
    { "ESCAPE", Ezx::Keys::Cancel },
    { "PAGEUP", Qt::Key_PageUp },
    { "PAGEDOWN", Qt::Key_PageDown },
    { "*", Qt::Key_Asterisk },
    { "#", Qt::Key_NumberSign },
};

constexpr int FunctionKeys = 35;

std::optional<int> functionKey(const QString &name)
{
    // F1 to F35, written without leading zeros.
    if (name.size() < 2 || name.size() > 3 || name.at(0) != QLatin1Char('F')
        || name.at(1) == QLatin1Char('0'))
        return std::nullopt;
    bool ok = false;
    const int n = QStringView(name).mid(1).toInt(&ok);
    // toInt() skips trailing blanks, so "F1 " would read as 1 without the check of the last
    // character.
    if (!ok || n < 1 || n > FunctionKeys || !name.at(name.size() - 1).isDigit())
        return std::nullopt;
    return Qt::Key_F1 + (n - 1);
}

} // namespace

std::optional<int> qt2KeyCode(const QString &name)
{
    // The table and functionKey() know capitals only, so the name is raised once, here.
    const QString upper = name.toUpper();
    // "7" gives Qt::Key_0 + 7. The other one-character names, "*" and "#", fall through to the
    // table.
    if (upper.size() == 1 && upper.at(0) >= QLatin1Char('0') && upper.at(0) <= QLatin1Char('9'))
        return Ezx::Keys::toQt2(Qt::Key_0 + (upper.at(0).unicode() - '0'));
    for (const NamedKey &key : NamedKeys) {
        if (upper == QLatin1String(key.name))
            return Ezx::Keys::toQt2(key.qtKey);
    }
    if (const std::optional<int> f = functionKey(upper))
        return Ezx::Keys::toQt2(*f);
    return std::nullopt;
}

// Walks the same table as the lookup, so a name added there is listed too; the computed names
// appear as ranges, and FunctionKeys must agree with the text "F1..F35".
QStringList keyNameSummary()
{
    QStringList names;
    for (const NamedKey &key : NamedKeys)
        names << QLatin1String(key.name);
    names << QStringLiteral("F1..F35") << QStringLiteral("0..9");
    return names;
}

} // namespace Sim
