/*
 * Reads and writes the text form of a session: a first line with the format number, a header of
 * settings, then lines that begin with a time. readSession() cuts the bytes into lines and feeds
 * them in order to a Reader, which fills the Session and stops at the first bad line with its
 * number and a reason. formatHeader() and formatBodyLine() go the other way. Both directions share
 * the tables of names and the quoting rules, so a change to one side has to be matched on the
 * other.
 */
#include "sessionfile.h"

#include "argcodec.h"
#include "messagetext.h"
#include "profile.h"

#include "phonestate.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <optional>

namespace Sim {

namespace {

constexpr char Magic[] = "ezxphone-session";
// Leads a change of the phone that the idle screen made.
constexpr char Wrote[] = "wrote";
// The space in it makes a clock line's time two fields, which parseSetting() joins again.
constexpr char ClockFormat[] = "yyyy-MM-dd HH:mm:ss";
// Body times have at most nine digits of seconds: about 31 years.
constexpr int MaxSecondDigits = 9;

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// Writes what splitFields() undoes. A tab becomes \x09 and a carriage return \x0d; two digits are
// enough, since isControl() accepts nothing above 0x7f. No raw line end gets through, so a quoted
// text stays on one line.
QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (isControl(c))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// One field: as it is, or quoted when it could not be read back otherwise.
QString field(const QString &text)
{
    // Empty text has to be quoted, or the field would vanish between its separators and the later
    // ones would move up. A tab counts as a control character here and separates fields too.
    const bool plain = !text.isEmpty() && std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('\\')
            || isControl(c);
    });
    return plain ? text : quoted(text);
}

// Gives -1 for anything that is not a hex digit, so callers use it both as the test and for the
// value.
int hexDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// The fields of a line: separated by spaces or tabs, with quoted parts taken as one.
std::optional<QStringList> splitFields(const QString &line, QString *reason)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    const auto isSpace = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (i < n) {
        while (i < n && isSpace(line.at(i)))
            ++i;
        // Spaces at the end of a line lead here and add no empty field.
        if (i >= n)
            break;
        QString text;
        // Quotes may open in the middle of a field and are dropped: text:"a b" is the single field
        // text:a b, and "" on its own is an empty field.
        while (i < n && !isSpace(line.at(i))) {
            if (line.at(i) != QLatin1Char('"')) {
                text += line.at(i++);
                continue;
            }
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line.at(i);
                if (c == QLatin1Char('"')) {
                    closed = true;
                    ++i;
                    break;
                }
                if (c != QLatin1Char('\\')) {
                    text += c;
                    ++i;
                    continue;
                }
                // At the end of the line this is a null character, which matches no escape, so a
                // lone backslash there ends in the error below.
                const QChar e = i + 1 < n ? line.at(i + 1) : QChar();
                if (e == QLatin1Char('"') || e == QLatin1Char('\\')) {
                    text += e;
                    i += 2;
                } else if (e == QLatin1Char('n')) {
                    text += QLatin1Char('\n');
                    i += 2;
                } else if (e == QLatin1Char('x') && i + 3 < n && hexDigit(line.at(i + 2)) >= 0
                    && hexDigit(line.at(i + 3)) >= 0) {
                    // \x41 gives 4 * 16 + 1 = 65, the letter A. The digits name a character up to
                    // U+00FF, not a byte of UTF-8.
                    text += QChar(hexDigit(line.at(i + 2)) * 16 + hexDigit(line.at(i + 3)));
                    i += 4;
                } else {
                    *reason = QStringLiteral("a quoted text has an unknown escape after a "
                                             "backslash (use \\\" \\\\ \\n or \\xNN)");
                    return std::nullopt;
                }
            }
            // The line ended inside the quotes; a quoted text cannot go on in the next line.
            if (!closed) {
                *reason = QStringLiteral("a quoted text is not closed");
                return std::nullopt;
            }
        }
        fields << text;
    }
    return fields;
}

QString timeText(qint64 ms)
{
    // 3210 becomes 3.210 and 5 becomes 0.005. The padding matters: without it 5 ms would read back
    // as half a second.
    return QStringLiteral("%1.%2").arg(ms / 1000).arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

std::optional<qint64> parseTime(const QString &text)
{
    // No sign, exponent or bare point is accepted. The limit on digits keeps the milliseconds far
    // inside 64 bits, so the conversions below cannot overflow.
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{1,%1})(?:\\.([0-9]{1,3}))?$").arg(MaxSecondDigits));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The fraction is filled up on the right: 3.2 has "2", which becomes "200" and gives 3200 ms.
    // A time without a fraction gets "000".
    QString fraction = match.captured(2);
    while (fraction.size() < 3)
        fraction += QLatin1Char('0');
    return match.captured(1).toLongLong() * 1000 + fraction.toLongLong();
}

const char *sideName(Side side)
{
    switch (side) {
    case Side::In:
        return "in";
    case Side::Out:
        return "out";
    case Side::Serve:
        return "serve";
    }
    return "in";
}

std::optional<Side> parseSide(const QString &text)
{
    // Searches by sideName(), so the words stand in one place for reading and writing.
    for (const Side side : { Side::In, Side::Out, Side::Serve }) {
        if (text == QLatin1String(sideName(side)))
            return side;
    }
    return std::nullopt;
}

using Kind = SessionLine::Kind;

struct KindName
{
    Kind kind;
    const char *name;
};

// Message has no entry, because a message line names its side instead. So kindName() gives "" for
// it and parseKind() never returns it. A new kind of setting needs a row here as well as its cases
// in settingText() and parseSetting().
const KindName KindNames[] = {
    { Kind::State, "state" },
    { Kind::Clock, "clock" },
    { Kind::Theme, "theme" },
    { Kind::Language, "language" },
    { Kind::Skin, "skin" },
    { Kind::File, "file" },
    { Kind::Listen, "listen" },
    { Kind::Unlisten, "unlisten" },
};

const char *kindName(Kind kind)
{
    for (const KindName &k : KindNames) {
        if (k.kind == kind)
            return k.name;
    }
    return "";
}

std::optional<Kind> parseKind(const QString &text)
{
    for (const KindName &k : KindNames) {
        if (text == QLatin1String(k.name))
            return k.kind;
    }
    return std::nullopt;
}

QString contentText(const QByteArray &content)
{
    // Text is used only if it turns back into the same bytes. A stray byte ff decodes to a
    // replacement character, which encodes differently, so that content is written as hex. An
    // empty file becomes text:"".
    const QString text = QString::fromUtf8(content);
    if (text.toUtf8() == content)
        return QLatin1String("text:") + quoted(text);
    return QLatin1String("hex:") + QString::fromLatin1(content.toHex());
}

// The fields of a setting after its kind, as written.
QString settingText(const SessionLine &line)
{
    QString text = QLatin1String(kindName(line.kind));
    switch (line.kind) {
    case Kind::State:
        return text + QLatin1Char(' ') + field(line.key) + QLatin1Char(' ') + field(line.value);
    case Kind::Clock:
        // Written without quotes: the mode is a single word, and the space in the time has to stay
        // a separator for the three fields parseSetting() counts.
        return text + QLatin1Char(' ') + line.key + QLatin1Char(' ') + line.value;
    case Kind::Theme:
    case Kind::Language:
    case Kind::Skin:
        return text + QLatin1Char(' ') + field(line.value);
    case Kind::File:
        return text + QLatin1Char(' ') + field(line.key) + QLatin1Char(' ')
            + (line.present ? contentText(line.data) : QStringLiteral("absent"));
    case Kind::Listen:
    case Kind::Unlisten:
        return text + QLatin1Char(' ') + field(line.channel);
    case Kind::Message:
        break;
    }
    return text;
}

// The keys of group PHONE that a clock line stands for, or that the simulator's server owns.
bool isStateKeyOfItsOwn(const QString &key)
{
    // PhoneSnapshot::read() leaves the same keys out of its state lines; the two lists have to
    // agree, or a recorded header could not be read back.
    for (const char *own : { Ezx::PhoneState::ClockMode, Ezx::PhoneState::ClockBase,
             Ezx::PhoneState::ClockSetAt, Ezx::PhoneState::PhonePid }) {
        if (key == QLatin1String(own))
            return true;
    }
    return false;
}

// Reads the fields of a setting (after its kind) into line; false with *reason otherwise.
bool parseSetting(const QStringList &args, SessionLine *line, QString *reason)
{
    // The message takes its name from line->kind, so the caller sets the kind before it calls
    // parseSetting().
    const auto count = [&](qsizetype n, const char *form) {
        if (args.size() == n)
            return true;
        *reason = QStringLiteral("'%1' needs %2")
                      .arg(QLatin1String(kindName(line->kind)), QLatin1String(form));
        return false;
    };
    static const QRegularExpression keyForm(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    static const QRegularExpression codeForm(QStringLiteral("^[A-Za-z0-9_-]+$"));
    switch (line->kind) {
    case Kind::State:
        if (!count(2, "a KEY and a VALUE"))
            return false;
        if (!keyForm.match(args.at(0)).hasMatch()) {
            *reason = QStringLiteral("'%1' is not a state key").arg(args.at(0));
            return false;
        }
        // Such a line would compete with the clock line, or overwrite what the server keeps for
        // itself.
        if (isStateKeyOfItsOwn(args.at(0))) {
            *reason = QStringLiteral("state %1 is not recorded: the clock line and the "
                                     "simulator keep it")
                          .arg(args.at(0));
            return false;
        }
        line->key = args.at(0);
        line->value = args.at(1);
        return true;
    case Kind::Clock: {
        if (!count(3, "frozen, running or real and a time YYYY-MM-DD HH:MM:SS"))
            return false;
        if (args.at(0) != QLatin1String("frozen") && args.at(0) != QLatin1String("running")
            && args.at(0) != QLatin1String("real")) {
            *reason
                = QStringLiteral("the clock is frozen, running or real, not '%1'").arg(args.at(0));
            return false;
        }
        const QString time = args.at(1) + QLatin1Char(' ') + args.at(2);
        // Checks the calendar as well as the form: February 30 is refused although its digits are
        // in place.
        if (!QDateTime::fromString(time, QLatin1String(ClockFormat)).isValid()) {
            *reason = QStringLiteral("'%1' is not a time YYYY-MM-DD HH:MM:SS").arg(time);
            return false;
        }
        line->key = args.at(0);
        line->value = time;
        return true;
    }
    case Kind::Theme:
        if (!count(1, "a theme folder"))
            return false;
        if (!args.at(0).startsWith(QLatin1Char('/'))) {
            *reason = QStringLiteral("the theme '%1' is not a phone path").arg(args.at(0));
            return false;
        }
        line->value = args.at(0);
        return true;
    case Kind::Language:
        if (!count(1, "a language CODE"))
            return false;
        if (!codeForm.match(args.at(0)).hasMatch()) {
            *reason = QStringLiteral("'%1' is not a language code").arg(args.at(0));
            return false;
        }
        line->value = args.at(0);
        return true;
    case Kind::Skin:
        if (!count(1, "a skin NAME"))
            return false;
        // No slash and no leading dot, so a name such as ../other is refused, and the name stays a
        // single path component.
        if (args.at(0).isEmpty() || args.at(0).contains(QLatin1Char('/'))
            || args.at(0).startsWith(QLatin1Char('.'))
            || std::any_of(args.at(0).cbegin(), args.at(0).cend(), isControl)) {
            *reason = QStringLiteral("'%1' is not a skin name").arg(args.at(0));
            return false;
        }
        line->value = args.at(0);
        return true;
    case Kind::File: {
        if (!count(2, "a phone PATH and absent, text:\"...\" or hex:BYTES"))
            return false;
        // applySetting() writes to the path the line holds; for a session read from a file, this
        // is where the choice of paths is limited.
        if (!sessionFiles().contains(args.at(0))) {
            *reason = QStringLiteral("a session carries no file %1, only %2")
                          .arg(args.at(0), sessionFiles().join(QLatin1String(", ")));
            return false;
        }
        line->key = args.at(0);
        const QString &content = args.at(1);
        if (content == QLatin1String("absent")) {
            // The forms with content leave present at its default.
            line->present = false;
        } else if (content.startsWith(QLatin1String("text:"))) {
            // splitFields() has already removed the quotes and escapes, so what follows the prefix
            // is the content itself.
            line->data = content.mid(5).toUtf8();
        } else if (content.startsWith(QLatin1String("hex:"))) {
            const QByteArray hex = content.mid(4).toLatin1();
            // QByteArray::fromHex() skips characters that are not hex digits instead of failing,
            // so a typing error would silently shift the bytes. "hex:" with nothing after it
            // passes and means an empty file.
            if (hex.size() % 2 != 0 || std::any_of(hex.cbegin(), hex.cend(), [](char c) {
                    return hexDigit(QLatin1Char(c)) < 0;
                })) {
                *reason = QStringLiteral("'%1' is not an even number of hex digits").arg(content);
                return false;
            }
            line->data = QByteArray::fromHex(hex);
        } else {
            *reason = QStringLiteral("the file's content is absent, text:\"...\" or hex:BYTES, "
                                     "not '%1'")
                          .arg(content);
            return false;
        }
        return true;
    }
    case Kind::Listen:
    case Kind::Unlisten:
        if (!count(1, "a CHANNEL"))
            return false;
        line->channel = args.at(0);
        return true;
    case Kind::Message:
        break;
    }
    // Reached only for Message, which has no form as a setting.
    return false;
}

// What a header may hold once: the kind and the key that tells two lines apart.
QString headerSlot(const SessionLine &line)
{
    // A setting fills key or channel, not both, so the two can be joined without a separator. A
    // theme line fills neither and gives "theme " with a space at the end, which the error message
    // trims.
    return QLatin1String(kindName(line.kind)) + QLatin1Char(' ') + line.key + line.channel;
}

class Reader
{
public:
    Reader(Session *session, SessionError *error)
        : m_session(session)
        , m_error(error)
    {
    }

    // False once a line is bad; the error says which.
    bool line(int number, const QString &text);
    // After the last line: whether the header was whole.
    bool finish(int lastNumber) { return m_inBody || headerComplete(lastNumber); }

private:
    // Returns false so that a caller can report and leave in one statement.
    bool fail(int number, const QString &reason)
    {
        m_error->line = number;
        m_error->reason = reason;
        return false;
    }
    bool headerLine(int number, const QStringList &fields);
    bool bodyLine(int number, qint64 ms, const QStringList &fields);
    bool headerComplete(int number);

    Session *m_session;
    SessionError *m_error;
    // Also tells finish() that the header was already checked, when the first timed line came.
    bool m_inBody = false;
    bool m_hasClock = false;
    // Time and number of the last accepted timed line: the next may not be earlier, and the error
    // about the order names both.
    qint64 m_lastMs = 0;
    int m_lastTimedLine = 0;
    // The header settings seen so far, by headerSlot().
    QSet<QString> m_slots;
    // A session names few channels and messages many times: each line shares one copy.
    QSet<QString> m_channels;
    QSet<QByteArray> m_messages;
};

bool Reader::line(int number, const QString &text)
{
    if (number == 1) {
        // Split at plain spaces, without quoting. This has to be the very first line; not even a
        // comment may stand before it.
        const QStringList fields = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() != 2 || fields.at(0) != QLatin1String(Magic))
            return fail(number,
                QStringLiteral("not a session file: it does not start with \"%1 %2\"")
                    .arg(QLatin1String(Magic))
                    .arg(Session::Format));
        bool ok = false;
        const int format = fields.at(1).toInt(&ok);
        // toInt() gives 0 for text that is no number, so ok is asked as well. Formats from the
        // oldest supported one to the current one share the parser below.
        if (!ok || format < Session::OldestFormat || format > Session::Format)
            return fail(number,
                QStringLiteral("session format %1; this ezxphone reads formats %2 to %3")
                    .arg(fields.at(1))
                    .arg(Session::OldestFormat)
                    .arg(Session::Format));
        return true;
    }
    const QString trimmed = text.trimmed();
    // Skipped lines still count, so the numbers in errors match the file. What passes has a
    // character that is no space, so the split below yields at least one field for first() to
    // take.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return true;
    QString reason;
    const std::optional<QStringList> fields = splitFields(text, &reason);
    if (!fields)
        return fail(number, reason);
    // The first field decides: a time makes it a body line, anything else is tried as a header
    // line.
    if (const std::optional<qint64> ms = parseTime(fields->first()))
        return bodyLine(number, *ms, fields->mid(1));
    return headerLine(number, *fields);
}

bool Reader::headerLine(int number, const QStringList &fields)
{
    const QString &keyword = fields.first();
    const bool known = keyword == QLatin1String("version") || keyword == QLatin1String("app")
        || keyword == QLatin1String("start") || keyword == QLatin1String("profile")
        || parseKind(keyword).has_value();
    if (!known) {
        // If a side or a kind comes second, the first word was in the place of a time. "3,210 out
        // ..." is thus answered with a hint about the time, not with "no line of a session".
        if (fields.size() > 1 && (parseSide(fields.at(1)) || parseKind(fields.at(1))))
            return fail(number, QStringLiteral("'%1' is not a time in seconds").arg(keyword));
        return fail(number, QStringLiteral("'%1' is no line of a session").arg(keyword));
    }
    if (m_inBody)
        return fail(number,
            QStringLiteral("the header line '%1' comes after the timed line %2: the lines are "
                           "out of order")
                .arg(keyword)
                .arg(m_lastTimedLine));
    if (keyword == QLatin1String("version") || keyword == QLatin1String("app")) {
        if (fields.size() != 2 || fields.at(1).isEmpty())
            return fail(number, QStringLiteral("'%1' needs one value").arg(keyword));
        QString &value = keyword == QLatin1String("version") ? m_session->version : m_session->app;
        // Null means not seen yet. An empty value was refused above, so a value that was set
        // cannot look unset.
        if (!value.isNull())
            return fail(number, QStringLiteral("a second '%1' line").arg(keyword));
        value = fields.at(1);
        return true;
    }
    if (keyword == QLatin1String("start")) {
        if (fields.size() != 2
            || (fields.at(1) != QLatin1String("reset")
                && fields.at(1) != QLatin1String("restarted")))
            return fail(number, QStringLiteral("'start' is reset or restarted"));
        if (!m_session->start.isNull())
            return fail(number, QStringLiteral("a second 'start' line"));
        m_session->start = fields.at(1);
        return true;
    }
    if (keyword == QLatin1String("profile")) {
        if (fields.size() != 2)
            return fail(number, QStringLiteral("'profile' needs one line of a profile, quoted"));
        m_session->profile << fields.at(1);
        // Kept parallel to the profile's lines, index for index, so that headerComplete() can
        // trace a fault in the profile to its line in the session.
        m_session->profileLines << number;
        return true;
    }
    SessionLine setting;
    setting.kind = *parseKind(keyword);
    setting.number = number;
    if (setting.kind == Kind::Unlisten)
        return fail(number, QStringLiteral("'unlisten' needs a time: it belongs to the body"));
    QString reason;
    if (!parseSetting(fields.mid(1), &setting, &reason))
        return fail(number, reason);
    const QString slot = headerSlot(setting);
    if (m_slots.contains(slot))
        return fail(number, QStringLiteral("a second '%1' line").arg(slot.trimmed()));
    m_slots.insert(slot);
    // Remembered apart, so that headerComplete() need not search the header for the clock.
    m_hasClock = m_hasClock || setting.kind == Kind::Clock;
    m_session->header << setting;
    return true;
}

// Runs when the first timed line arrives, or from finish() if there was none. A missing line is
// blamed on that place, the point where it should have been seen by then; a fault in the profile
// is blamed on the profile line itself.
bool Reader::headerComplete(int number)
{
    const char *missing = m_session->version.isNull() ? "version"
        : m_session->app.isNull()                     ? "app"
        : !m_hasClock                                 ? "clock"
                                                      : nullptr;
    if (missing)
        return fail(
            number, QStringLiteral("the header has no '%1' line").arg(QLatin1String(missing)));
    if (m_session->profile.isEmpty())
        return true;
    // The profile's lines, read as the profile file they came from.
    ProfileError error;
    // Only the error matters here; the profile itself is built again by profileOf() when somebody
    // asks for it.
    readProfile(m_session->profile.join(QLatin1Char('\n')).toUtf8() + '\n', &error);
    if (error.line == 0)
        return true;
    const int at = int(std::min<qsizetype>(error.line, m_session->profileLines.size())) - 1;
    return fail(
        m_session->profileLines.at(at), QStringLiteral("the profile: %1").arg(error.reason));
}

bool Reader::bodyLine(int number, qint64 ms, const QStringList &fields)
{
    if (!m_inBody && !headerComplete(number))
        return false;
    m_inBody = true;
    // Equal times are allowed; such lines keep their order in the file.
    if (ms < m_lastMs)
        return fail(number,
            QStringLiteral("its time %1 comes before %2 of line %3: the lines are out of order")
                .arg(timeText(ms), timeText(m_lastMs))
                .arg(m_lastTimedLine));
    if (fields.isEmpty())
        return fail(number, QStringLiteral("nothing after the time"));
    SessionLine line;
    line.ms = ms;
    line.number = number;
    if (const std::optional<Side> side = parseSide(fields.first())) {
        if (fields.size() < 3)
            return fail(number, QStringLiteral("a message needs a CHANNEL and a MESSAGE"));
        if (fields.at(2).isEmpty())
            return fail(number, QStringLiteral("the MESSAGE is empty"));
        QString reason;
        // Everything after the message's name is its arguments, packed into the bytes that go over
        // the wire. An argument that cannot be packed makes the whole line bad.
        const std::optional<QByteArray> data = encodeArgs(fields.mid(3), &reason);
        if (!data)
            return fail(number, reason);
        line.side = *side;
        // insert() returns the element already in the set when there is an equal one, and Qt's
        // strings share their buffer when copied. The freshly split copy is then dropped with its
        // fields.
        line.channel = *m_channels.insert(fields.at(1));
        line.message = *m_messages.insert(fields.at(2).toUtf8());
        line.data = *data;
    } else {
        // "3.210 wrote state Slider 1" is a change by the idle screen and gets side Out; without
        // "wrote" the same change gets In. The word is taken off first, so both forms go through
        // the same parser.
        const bool wrote = fields.first() == QLatin1String(Wrote);
        const QStringList setting = wrote ? fields.mid(1) : fields;
        const std::optional<Kind> kind
            = setting.isEmpty() ? std::nullopt : parseKind(setting.first());
        if (!kind)
            return fail(number,
                wrote ? QStringLiteral("'wrote' needs a change of the phone after it")
                      : QStringLiteral("'%1' is neither a side (in, out, serve) nor a change of "
                                       "the phone")
                            .arg(fields.first()));
        line.kind = *kind;
        if (wrote && (line.kind == Kind::Listen || line.kind == Kind::Unlisten))
            return fail(number,
                QStringLiteral("the idle screen's own channels are not recorded: '%1' cannot "
                               "follow 'wrote'")
                    .arg(setting.first()));
        line.side = wrote ? Side::Out : Side::In;
        QString reason;
        if (!parseSetting(setting.mid(1), &line, &reason))
            return fail(number, reason);
    }
    // Moved on only for an accepted line, just before it joins the body.
    m_lastMs = ms;
    m_lastTimedLine = number;
    m_session->body << line;
    return true;
}

} // namespace

// The line number is left out, so the same setting read from different places is equal. The time
// and the side do count: compare only lines that have both set alike, or not at all.
bool SessionLine::operator==(const SessionLine &o) const
{
    return kind == o.kind && ms == o.ms && side == o.side && channel == o.channel
        && message == o.message && data == o.data && key == o.key && value == o.value
        && present == o.present;
}

QString programVersion()
{
    return QStringLiteral(SORBENIX_VERSION);
}

QStringList sessionFiles()
{
    // The snapshot reads each of these files and the parser refuses any other. Adding a path
    // widens both; taking one out makes sessions that carry it unreadable.
    return { QStringLiteral("/tmp/BT.on"), QStringLiteral("/tmp/rbcurrent") };
}

QString settingName(const SessionLine &line)
{
    const QString name = QLatin1String(kindName(line.kind));
    // The key or channel is added where a session can hold several settings of one kind, as in
    // "state Slider"; for the others the kind is enough.
    switch (line.kind) {
    case Kind::State:
    case Kind::File:
        return name + QLatin1Char(' ') + line.key;
    case Kind::Listen:
    case Kind::Unlisten:
        return name + QLatin1Char(' ') + line.channel;
    default:
        return name;
    }
}

QStringList formatHeader(const Session &session)
{
    // Writes the current format number, whatever format the session was read from. The lines come
    // without line ends. The caller has to end each one, the last included, because readSession()
    // refuses a last line without its end.
    QStringList lines { QStringLiteral("%1 %2").arg(QLatin1String(Magic)).arg(Session::Format),
        QLatin1String("version ") + field(session.version),
        QLatin1String("app ") + field(session.app) };
    if (!session.start.isEmpty())
        lines << QLatin1String("start ") + session.start;
    for (const SessionLine &line : session.header)
        lines << settingText(line);
    // Quoted even when plain, so that empty lines and indentation in the profile survive and its
    // line numbers stay right.
    for (const QString &line : session.profile)
        lines << QLatin1String("profile ") + quoted(line);
    return lines;
}

QString formatBodyLine(const SessionLine &line)
{
    const QString time = timeText(line.ms) + QLatin1Char(' ');
    // A setting names its side only by "wrote" or the lack of it, the reverse of what bodyLine()
    // reads. A message has the side's name in the same place.
    if (line.kind != Kind::Message)
        return time + (line.side == Side::Out ? QLatin1String(Wrote) + QLatin1Char(' ') : QString())
            + settingText(line);
    QString text = time + QLatin1String(sideName(line.side)) + QLatin1Char(' ')
        + field(line.channel) + QLatin1Char(' ') + field(QString::fromUtf8(line.message));
    const QString args = dataText(line.message, line.data);
    if (!args.isEmpty())
        text += QLatin1Char(' ') + args;
    return text;
}

QString dataText(const QByteArray &message, const QByteArray &data)
{
    const QString hex = QLatin1String("hex:") + QString::fromLatin1(data.toHex());
    // The readable form is only a candidate. It is written if splitting and encoding it, as the
    // reader will, gives exactly these bytes; otherwise the hex form stands in, so the data is
    // kept whole.
    const QString text = describeData(message, data);
    // No readable form: data that is there goes out as hex, and a message without data gets no
    // argument at all.
    if (text.isEmpty())
        return data.isEmpty() ? QString() : hex;
    // The file is UTF-8: text that does not survive it (a lone surrogate) cannot be written.
    if (QString::fromUtf8(text.toUtf8()) != text)
        return hex;
    QString reason;
    const std::optional<QStringList> fields = splitFields(text, &reason);
    if (!fields)
        return hex;
    const std::optional<QByteArray> again = encodeArgs(*fields, &reason);
    // Text that reads well but encodes to other bytes, say with another type for a number, would
    // change the message in a replay.
    return again && *again == data ? text : hex;
}

std::optional<Profile> profileOf(const Session &session)
{
    // No profile and one that cannot be read give the same answer. For a session that
    // readSession() accepted only the first can occur, as headerComplete() has tried the profile.
    if (session.profile.isEmpty())
        return std::nullopt;
    ProfileError error;
    const Profile profile
        = readProfile(session.profile.join(QLatin1Char('\n')).toUtf8() + '\n', &error);
    if (error.line > 0)
        return std::nullopt;
    return profile;
}

// On failure the session holds what was read before the bad line, so the caller has to look at the
// error before it uses the result.
Session readSession(const QByteArray &bytes, SessionError *error)
{
    Session session;
    *error = SessionError();
    if (bytes.isEmpty()) {
        error->line = 1;
        error->reason = QStringLiteral("the file is empty: not a session");
        return session;
    }
    // Counted before anything is built of them.
    if (bytes.count('\n') > MaxSessionLines) {
        error->line = int(MaxSessionLines + 1);
        error->reason = QStringLiteral("more than %1 lines: not a session the replay can hold")
                            .arg(MaxSessionLines);
        return session;
    }
    Reader reader(&session, error);
    const QList<QByteArray> lines = bytes.split('\n');
    // A file that ends with its last line's end splits into one empty piece after it.
    const qsizetype count = lines.size() - (bytes.endsWith('\n') ? 1 : 0);
    for (qsizetype i = 0; i < count; ++i) {
        const int number = int(i + 1);
        QByteArray raw = lines.at(i);
        // Lines that end in a carriage return and a line feed are read like those with a line feed
        // alone.
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Splitting leaves one piece after the last line end. "a\nb\n" gives three pieces and a
        // count of 2, so the last piece is not reached. "a\nb" gives two and a count of 2, so b is
        // reached and refused, since it may be only part of a line.
        if (i == lines.size() - 1) {
            error->line = number;
            error->reason = QStringLiteral("the line is cut short: it has no line end");
            return session;
        }
        // A fresh decoder for each line, so that an error belongs to this line and no half
        // character carries over.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(raw);
        // The decoder does its work while the string is built, so hasError() has to be asked after
        // that. A raw NUL is valid UTF-8 and needs its own test.
        if (decoder.hasError() || text.contains(QChar(0))) {
            error->line = number;
            error->reason = QStringLiteral("not UTF-8 text");
            return session;
        }
        if (!reader.line(number, text))
            return session;
    }
    // The result can be dropped because a fault is already in the error. This catches a file that
    // ends within its header, with the last line named as the place.
    reader.finish(int(count));
    return session;
}

} // namespace Sim
