#include "skincheck.h"

#include "devicefile.h"
#include "devicepicture.h"
#include "printable.h"
#include "screenmetrics.h"
#include "skincatalogue.h"
#include "skinfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <QLoggingCategory>

#include <algorithm>
#include <climits>
#include <vector>

Q_LOGGING_CATEGORY(lcSkin, "sorbenix.skin", QtInfoMsg)

namespace SkinCheck {

namespace {

using SkinCatalogue::Kind;

constexpr char SettingsName[] = "settings.cfg";
// No skin's settings come near this; a larger file is not read.
constexpr qint64 SettingsLimit = 1024 * 1024;
constexpr int ScreenWidth = 240;
constexpr int Hidden = Ezx::Screen::Parked;
constexpr int ScreenHeight = 320;
// A picture of more pixels than this many screens costs memory and a shrink every time it is
// drawn, for nothing the screen can show.
constexpr int LargeScreens = 4;
// Text of the skin's own quoted in a finding: enough to find it, never a whole garbage line.
constexpr int QuoteLength = 40;

QString quoted(const QString &text)
{
    if (text.size() <= QuoteLength)
        return text;
    return text.left(QuoteLength) + QStringLiteral("... (%1 characters)").arg(text.size());
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 0);
}

// Why a picture the settings need would not show, or what it costs; "" when all is well.
QString pictureFault(const QString &name, const Ezx::DevicePicture::Inspection &picture)
{
    using Status = Ezx::DevicePicture::Inspection::Status;
    const QString size
        = QStringLiteral("%1 x %2").arg(picture.size.width()).arg(picture.size.height());
    switch (picture.status) {
    case Status::Missing:
    case Status::NotAPicture:
        return QStringLiteral("%1 cannot be read as a picture").arg(name);
    case Status::Damaged:
        return QStringLiteral("%1 is damaged or cut short (%2): the desktop draws nothing there")
            .arg(name,
                picture.error.isEmpty() ? QStringLiteral("it does not decode") : picture.error);
    case Status::TooLarge:
        return QStringLiteral("%1 is %2 pixels and would take %3 MB, more than the %4 MB a "
                              "picture may take: the desktop draws nothing there (the screen "
                              "is %5 x %6)")
            .arg(name, size, megabytes(picture.memoryBytes), megabytes(picture.limitBytes))
            .arg(ScreenWidth)
            .arg(ScreenHeight);
    case Status::Ok:
        break;
    }
    if (qint64(picture.size.width()) * picture.size.height()
        > qint64(LargeScreens) * ScreenWidth * ScreenHeight)
        return QStringLiteral("%1 is %2 pixels, far larger than the %3 x %4 screen: it takes %5 "
                              "MB while shown; scale it down")
            .arg(name, size)
            .arg(ScreenWidth)
            .arg(ScreenHeight)
            .arg(megabytes(picture.memoryBytes));
    return QString();
}

struct Entry
{
    QString value;
    int line = 0;
};

// What settings.cfg holds, read as the desktop reads it, and what is wrong with its lines.
class Reader
{
public:
    Reader(const QString &dir)
        : m_dir(dir)
        , m_file(QDir(dir).filePath(QLatin1String(SettingsName)))
    {
    }

    // Meant for one call per Reader: values and findings pile up in the members and are not
    // cleared.
    QList<Finding> run();

private:
    void add(int line, const QString &group, const QString &key, const QString &message)
    {
        m_findings.append({ m_file, line, group, key, message });
    }
    void parse(const QByteArray &data);
    void checkEntry(int line, const QString &group, const QString &key, const QString &value);
    void checkRightEdge(const QString &group, int defaultLeft, int defaultWidth);
    void checkPictures();
    void needPicture(const QString &name, const QString &group, const QString &key);
    void needFolder(
        const QString &folder, int first, int last, const QString &group, const QString &key);

    // The value the desktop reads: the last one in the file, or the default.
    QString value(const QString &group, const QString &key, const QString &def) const
    {
        // The value may be one that checkEntry() has already reported, since bad values are stored
        // too. Callers that need a number must still test the conversion.
        const auto g = m_values.constFind(group);
        if (g == m_values.constEnd())
            return def;
        const auto k = g->constFind(key);
        return k == g->constEnd() ? def : k->value;
    }
    int lineOf(const QString &group, const QString &key) const
    {
        // QHash::value() returns a default Entry for a missing group or key, so this gives 0 and
        // adds nothing to the table.
        return m_values.value(group).value(key).line;
    }

    QString m_dir;
    QString m_file;
    QHash<QString, QHash<QString, Entry>> m_values;
    QList<Finding> m_findings;
};

QList<Finding> Reader::run()
{
    if (!QFileInfo(m_dir).isDir())
        return { { m_dir, 0, QString(), QString(), QStringLiteral("no such skin folder") } };
    // A settings.cfg that is a link out of the skin would copy another file's lines here.
    if (!Skins::staysInside(m_dir, QLatin1String(SettingsName)))
        return { { m_file, 0, QString(), QString(),
            QStringLiteral("leads out of the skin's folder: a skin's files are its own") } };
    QByteArray data;
    if (Ezx::DeviceFile::read(m_file, data, SettingsLimit) != Ezx::DeviceFile::Status::Ok)
        return { { m_file, 0, QString(), QString(),
            QStringLiteral("missing or unreadable: the skin shows only defaults, most of its "
                           "elements hidden") } };
    parse(data);
    checkRightEdge(QStringLiteral("NOTES"), 6, 200);
    checkRightEdge(QStringLiteral("ALBUMART"), Hidden, 30);
    checkPictures();
    // As a compiler lists them: by line, those about no one line last.
    std::stable_sort(m_findings.begin(), m_findings.end(), [](const Finding &a, const Finding &b) {
        const auto order = [](int line) { return line > 0 ? line : INT_MAX; };
        return order(a.line) < order(b.line);
    });
    return m_findings;
}

void Reader::parse(const QByteArray &data)
{
    const QStringList known = SkinCatalogue::groups();
    QString group;
    QString readAs; // the group the desktop puts the next keys in
    bool knownGroup = false;
    int number = 0;
    for (const QByteArray &raw : data.split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))
            || line.startsWith(QLatin1Char(';')))
            continue;
        const bool opens = line.startsWith(QLatin1Char('['));
        const bool closes = line.endsWith(QLatin1Char(']'));
        if (opens || (closes && !line.contains(QLatin1Char('=')))) {
            // A broken header still names the group its author meant, so its keys are checked
            // there rather than each reported again.
            group = line.mid(opens ? 1 : 0, line.size() - (opens ? 1 : 0) - (closes ? 1 : 0))
                        .trimmed();
            if (!opens || !closes || group.isEmpty()) {
                const QString meant = group.isEmpty() ? QStringLiteral("NAME") : group;
                add(number, group, QString(),
                    readAs.isEmpty()
                        ? QStringLiteral("'%1' is not a group header; write it as [%2]")
                              .arg(quoted(line), quoted(meant))
                        : QStringLiteral("'%1' is not a group header; write it as [%2] (the "
                                         "desktop reads the keys below it as [%3] keys)")
                              .arg(quoted(line), quoted(meant), readAs));
            } else {
                readAs = group;
            }
            knownGroup = known.contains(group);
            if (!knownGroup && !group.isEmpty())
                add(number, quoted(group), QString(),
                    QStringLiteral("unknown group (did you mean [%1]?)")
                        .arg(nearest(group, known)));
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : line.left(eq).trimmed();
        if (key.isEmpty()) {
            add(number, group, QString(),
                QStringLiteral("'%1' is neither a [GROUP] header nor a Key = Value line")
                    .arg(quoted(line)));
            continue;
        }
        const QString value = line.mid(eq + 1).trimmed();
        if (group.isEmpty()) {
            add(number, QString(), quoted(key), QStringLiteral("a key before any [GROUP] header"));
        } else if (knownGroup) {
            checkEntry(number, group, key, value);
        }
    }
}

void Reader::checkEntry(int line, const QString &group, const QString &key, const QString &value)
{
    const SkinCatalogue::Key *known = SkinCatalogue::find(group, key);
    if (!known) {
        QStringList elsewhere;
        for (const QString &other : SkinCatalogue::groups()) {
            if (SkinCatalogue::find(other, key))
                elsewhere.append(QLatin1Char('[') + other + QLatin1Char(']'));
        }
        add(line, group, quoted(key),
            elsewhere.isEmpty() ? QStringLiteral("unknown key (did you mean %1?)")
                                      .arg(nearest(key, SkinCatalogue::keysOf(group)))
                                : QStringLiteral("not a key of this group; it belongs in %1")
                                      .arg(elsewhere.join(QLatin1String(" or "))));
        return;
    }
    m_values[group].insert(key, { value, line });
    if (SkinCatalogue::accepts(known->kind, value))
        return;
    const QString expected = SkinCatalogue::expected(known->kind);
    bool isInt = false;
    value.toInt(&isInt, 10);
    if (SkinCatalogue::isNumber(known->kind) && !isInt)
        add(line, group, key,
            QStringLiteral("'%1' is not a number, so the desktop takes %2 (expected %3)")
                .arg(quoted(value), QLatin1String(known->fallback), expected));
    else if (SkinCatalogue::isPosition(known->kind))
        add(line, group, key,
            QStringLiteral("%1 is off the screen (expected %2)").arg(quoted(value), expected));
    else
        add(line, group, key, QStringLiteral("'%1' is not %2").arg(quoted(value), expected));
}

// Checks Left and Width together, which no single line can show. NOTES with Left = 60 and no Width
// gives 60 + 200 = 260, past 240, and is reported without a line number; Left = 40 ends exactly at
// 240 and passes.
void Reader::checkRightEdge(const QString &group, int defaultLeft, int defaultWidth)
{
    bool ok = false;
    const int left = value(group, QStringLiteral("Left"), QString::number(defaultLeft)).toInt(&ok);
    // One flag covers both conversions. If either text is no number the check is dropped, since
    // checkEntry() has reported that value already.
    const int width
        = ok ? value(group, QStringLiteral("Width"), QString::number(defaultWidth)).toInt(&ok) : 0;
    // In 64 bits: the file's numbers may be anywhere in int's range.
    if (ok && left != Hidden && left >= 0 && qint64(left) + width > ScreenWidth)
        add(lineOf(group, QStringLiteral("Width")), group, QStringLiteral("Width"),
            QStringLiteral("Left %1 + Width %2 reaches past the right edge of the screen (%3)")
                .arg(left)
                .arg(width)
                .arg(ScreenWidth));
}

// Works out from the SCREEN switches which pictures are needed, and looks for those alone: a
// missing picture for an element that is switched off is no finding. Each finding points to the
// setting that asks for the picture.
void Reader::checkPictures()
{
    const QString screen = QStringLiteral("SCREEN");
    // Only the exact text "Yes" switches something on. The defaults passed in repeat the
    // catalogue's fallbacks and must stay the same as those.
    const auto yes = [&](const char *key, const char *def) {
        return value(screen, QLatin1String(key), QLatin1String(def)) == QLatin1String("Yes");
    };

    if (const QString wallpaper = value(screen, QStringLiteral("Wallpaper"), QString());
        !wallpaper.isEmpty())
        needPicture(wallpaper, screen, QStringLiteral("Wallpaper"));
    if (yes("ShowBase", "Yes") && yes("OwnBase", "No"))
        needPicture(QStringLiteral("base.png"), screen, QStringLiteral("OwnBase"));
    if (yes("Analog", "No")) {
        const QString analog = QStringLiteral("ANALOG");
        const QString face = value(analog, QStringLiteral("Image"), QString());
        // With no face named there may be no Image line to point to, so the finding takes the line
        // that switched the clock on. The hands are checked either way.
        if (face.isEmpty())
            add(lineOf(screen, QStringLiteral("Analog")), analog, QStringLiteral("Image"),
                QStringLiteral("the analog clock (SCREEN Analog = Yes) needs a face picture"));
        else
            needPicture(face, analog, QStringLiteral("Image"));
        needPicture(QStringLiteral("hhand.png"), screen, QStringLiteral("Analog"));
        needPicture(QStringLiteral("mhand.png"), screen, QStringLiteral("Analog"));
    }
    // Any other text than "No" counts as binary. The hour folder then needs whole hours, 0 to 23,
    // instead of the digits 0 to 9, and the DigitalClock and Calendar switches are not consulted.
    if (value(screen, QStringLiteral("Binary"), QStringLiteral("No")) == QLatin1String("No")) {
        if (yes("DigitalClock", "Yes"))
            needFolder(QStringLiteral("hour"), 0, 9, screen, QStringLiteral("DigitalClock"));
        if (yes("Calendar", "Yes")) {
            needFolder(QStringLiteral("days"), 1, 7, screen, QStringLiteral("Calendar"));
            needFolder(QStringLiteral("day"), 0, 9, screen, QStringLiteral("Calendar"));
            needFolder(QStringLiteral("months"), 1, 12, screen, QStringLiteral("Calendar"));
        }
    } else {
        needFolder(QStringLiteral("hour"), 0, 23, screen, QStringLiteral("Binary"));
        needFolder(QStringLiteral("min"), 0, 59, screen, QStringLiteral("Binary"));
    }
}

void Reader::needPicture(const QString &name, const QString &group, const QString &key)
{
    const QString path = QDir(m_dir).filePath(name);
    // Only the skin's own files: a name that climbs out or a link that leads out is no picture.
    if (!Skins::staysInside(m_dir, name)) {
        add(lineOf(group, key), group, key,
            QStringLiteral("%1 leaves the skin's folder: a skin names only its own files")
                .arg(quoted(name)));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        add(lineOf(group, key), group, key, QStringLiteral("%1 is missing").arg(quoted(name)));
        return;
    }
    const QString fault = pictureFault(quoted(name), Ezx::DevicePicture::inspect(path));
    if (!fault.isEmpty())
        add(lineOf(group, key), group, key, fault);
}

void Reader::needFolder(
    const QString &folder, int first, int last, const QString &group, const QString &key)
{
    const QString needs = QStringLiteral("%1/%2.png to %1/%3.png").arg(folder).arg(first).arg(last);
    const QDir dir(QDir(m_dir).filePath(folder));
    if (!dir.exists()) {
        add(lineOf(group, key), group, key,
            QStringLiteral("the folder %1/ is missing (it needs %2)").arg(folder, needs));
        return;
    }
    QStringList missing;
    QStringList unreadable;
    for (int n = first; n <= last; ++n) {
        const QString name = QStringLiteral("%1.png").arg(n);
        if (!QFileInfo(dir.filePath(name)).isFile()) {
            missing.append(name);
            continue;
        }
        const Ezx::DevicePicture::Inspection picture
            = Ezx::DevicePicture::inspect(dir.filePath(name));
        using Status = Ezx::DevicePicture::Inspection::Status;
        if (picture.status == Status::Missing || picture.status == Status::NotAPicture)
            unreadable.append(name);
        else if (const QString fault = pictureFault(folder + QLatin1Char('/') + name, picture);
                 !fault.isEmpty())
            add(lineOf(group, key), group, key, fault);
    }
    if (!missing.isEmpty())
        add(lineOf(group, key), group, key,
            QStringLiteral("%1/ lacks %2 (it needs %3)")
                .arg(folder, missing.join(QLatin1String(", ")), needs));
    if (!unreadable.isEmpty())
        add(lineOf(group, key), group, key,
            QStringLiteral("%1/%2 cannot be read as a picture")
                .arg(folder, unreadable.join(QStringLiteral(", %1/").arg(folder))));
}

// The Levenshtein distance: the fewest letters to insert, delete or replace to turn a into b. "Tp"
// to "Top" is 1, and against an empty text it is the other's length.
int distance(const QString &a, const QString &b)
{
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // One row serves for the whole table. Before row[j] is overwritten it still holds the
        // previous row's value, which is kept as the diagonal for the next column; for "Tp" and
        // "Top" the row goes from 0 1 2 3 to 1 0 1 2 to 2 1 1 1, and the last number is the
        // answer.
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[size_t(j)] = std::min({ above + 1, row[size_t(j - 1)] + 1, diagonal + cost });
            diagonal = above;
        }
    }
    return row.back();
}

} // namespace

QString Finding::text() const
{
    QString out = file;
    if (line > 0)
        out += QLatin1Char(':') + QString::number(line);
    out += QLatin1String(": ");
    if (!group.isEmpty())
        out += QLatin1Char('[') + group + QLatin1String("] ");
    if (!key.isEmpty())
        out += key + QLatin1Char(' ');
    if (!group.isEmpty() || !key.isEmpty()) {
        // Group and key each leave a space behind them; the last one goes, so the colon follows
        // directly: "[NOTES] Width: ".
        out.chop(1);
        out += QLatin1String(": ");
    }
    // The skin's own bytes (names, values, lines quoted) are shown, never obeyed.
    return Ezx::printable(out + message);
}

QList<Finding> check(const QString &skinDir)
{
    return Reader(skinDir).run();
}

// The name is tested before it is joined to a path. For a name that has no folder, the finding
// lists the skins that are there, sorted without regard to case.
QList<Finding> checkNamed(const QString &skinsDir, const QString &name)
{
    const QDir skins(skinsDir);
    if (!Skins::isName(name))
        return { { skinsDir, 0, QString(), QString(),
            QStringLiteral("'%1' is not a skin name: a skin is one folder name, without '/'")
                .arg(name) } };
    if (!QFileInfo(skins.filePath(name)).isDir()) {
        const QStringList there
            = skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        return { { skinsDir, 0, QString(), QString(),
            QStringLiteral("there is no skin '%1' here (skins: %2)")
                .arg(name,
                    there.isEmpty() ? QStringLiteral("none") : there.join(QLatin1String(", "))) } };
    }
    return check(skins.filePath(name));
}

void warnFindings(const QString &skinsDir, const QString &name)
{
    // A bad name is warned about once, where it is resolved.
    if (Skins::checkedName(name).isEmpty())
        return;
    // noquote() keeps Qt from putting quotes round the text, which text() has already made
    // printable.
    for (const Finding &finding : checkNamed(skinsDir, name))
        qCWarning(lcSkin).noquote() << finding.text();
}

// Compares pairs: the distance without regard to case decides, and the exact distance only breaks
// ties. "hour" is (0, 4) from HOUR and (4, 4) from MIN, which exact spelling alone could not tell
// apart. On a full tie the earlier candidate stays.
QString nearest(const QString &name, const QStringList &candidates)
{
    QString best;
    std::pair<int, int> bestDistance;
    for (const QString &candidate : candidates) {
        const std::pair<int, int> d { distance(name.toLower(), candidate.toLower()),
            distance(name, candidate) };
        if (best.isEmpty() || d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace SkinCheck
