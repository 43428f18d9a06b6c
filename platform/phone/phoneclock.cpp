#include "phoneclock.h"

#include "devicepath.h"
#include "filestamp.h"
#include "phonestate.h"
#include "zconfig.h"

#include <QLatin1String>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcClock, "ezx.clock", QtInfoMsg)

namespace Ezx::PhoneClock {

namespace {

constexpr char BaseFormat[] = "yyyy-MM-dd HH:mm:ss";
constexpr char SystemSettings[] = "/ezxlocal/download/appwrite/setup/ezx_system.cfg";

// What the state file says, reduced to what now() needs. Anything malformed means the host's
// clock, so a half-written or hand-edited setting never stops the phone's time.
struct Setting
{
    Mode mode = Mode::Real;
    QDateTime base;
    qint64 baseMs = 0; // base as ms since the epoch, worked out once per setting
    qint64 setAt = 0;
};

// The base as written by set(): "yyyy-MM-dd HH:mm:ss". Reading it by hand costs a tenth of the
// general parser, which every clock tick would pay; any other shape goes to the parser.
QDateTime parsedBase(const QString &text)
{
    const auto digits = [&text](int from, int count, int *value) {
        *value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            *value = *value * 10 + (c - u'0');
        }
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (text.size() == 19 && text.at(4) == u'-' && text.at(7) == u'-' && text.at(10) == u' '
        && text.at(13) == u':' && text.at(16) == u':' && digits(0, 4, &y) && digits(5, 2, &mo)
        && digits(8, 2, &d) && digits(11, 2, &h) && digits(14, 2, &mi) && digits(17, 2, &sec)) {
        const QDate date(y, mo, d);
        const QTime time(h, mi, sec);
        return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
    }
    return QDateTime::fromString(text, QLatin1String(BaseFormat));
}

Setting readSetting()
{
    const ZConfig config(PhoneState::filePath(), false);
    const QString group = QLatin1String(PhoneState::Group);
    const QString mode = config.readEntry(group, QLatin1String(PhoneState::ClockMode));
    Setting s;
    if (mode != QLatin1String("frozen") && mode != QLatin1String("running"))
        return s;
    const QDateTime base
        = parsedBase(config.readEntry(group, QLatin1String(PhoneState::ClockBase)));
    if (!base.isValid())
        return s;
    if (mode == QLatin1String("running")) {
        bool ok = false;
        s.setAt = config.readEntry(group, QLatin1String(PhoneState::ClockSetAt)).toLongLong(&ok);
        if (!ok)
            return s;
        s.mode = Mode::Running;
    } else {
        s.mode = Mode::Frozen;
    }
    s.base = base;
    s.baseMs = base.toMSecsSinceEpoch();
    return s;
}

// The setting as last read, kept while the state file stays the same version.
Setting currentSetting()
{
    thread_local QString keptPath;
    thread_local FileStamp keptStamp;
    thread_local Setting kept;
    const QString path = PhoneState::filePath();
    const FileStamp stamp = FileStamp::of(path);
    if (stamp.exists && path == keptPath && stamp == keptStamp)
        return kept;
    kept = readSetting();
    keptPath = path;
    // An unsettled stamp may stand for a later version too: the next call reads again.
    keptStamp = stamp.settled() ? stamp : FileStamp();
    return kept;
}

} // namespace

QDateTime now()
{
    const Setting s = currentSetting();
    switch (s.mode) {
    case Mode::Frozen:
        return s.base;
    case Mode::Running:
        return QDateTime::fromMSecsSinceEpoch(
            s.baseMs + QDateTime::currentMSecsSinceEpoch() - s.setAt);
    case Mode::Real:
        break;
    }
    return QDateTime::currentDateTime();
}

bool set(const QDateTime &instant, Mode mode)
{
    if (mode == Mode::Real)
        return setReal();
    if (!instant.isValid()) {
        qCWarning(lcClock) << "refusing an invalid instant";
        return false;
    }
    // One locked rewrite: a reader never sees the new base with the old mode or start.
    const QString group = QLatin1String(PhoneState::Group);
    const QString base = instant.toLocalTime().toString(QLatin1String(BaseFormat));
    const QString setAt = QString::number(QDateTime::currentMSecsSinceEpoch());
    ZConfig::Batch batch;
    batch.writeEntry(group, QLatin1String(PhoneState::ClockBase), base);
    batch.writeEntry(group, QLatin1String(PhoneState::ClockSetAt), setAt);
    batch.writeEntry(group, QLatin1String(PhoneState::ClockMode),
        mode == Mode::Frozen ? QStringLiteral("frozen") : QStringLiteral("running"));
    return ZConfig(PhoneState::filePath()).commit(batch);
}

bool setReal()
{
    return PhoneState::setText(PhoneState::ClockMode, QStringLiteral("real"));
}

qint64 msecsSinceEpoch()
{
    const Setting s = currentSetting();
    switch (s.mode) {
    case Mode::Frozen:
        return s.baseMs;
    case Mode::Running:
        return s.baseMs + QDateTime::currentMSecsSinceEpoch() - s.setAt;
    case Mode::Real:
        break;
    }
    return QDateTime::currentMSecsSinceEpoch();
}

Mode mode()
{
    return currentSetting().mode;
}

int timeFormat()
{
    // Asked with every header paint: read again only when the file changed.
    thread_local QString keptPath;
    thread_local FileStamp keptStamp;
    thread_local int kept = 0;
    const QString path = devicePath(QLatin1String(SystemSettings));
    const FileStamp stamp = FileStamp::of(path);
    if (stamp.exists && path == keptPath && stamp == keptStamp)
        return kept;
    const ZConfig system(path, false);
    kept = system.readNumEntry(QStringLiteral("SYS_SYSTEM_SET"), QStringLiteral("TimeFormat"), 0);
    keptPath = path;
    keptStamp = stamp.settled() ? stamp : FileStamp();
    return kept;
}

} // namespace Ezx::PhoneClock
