#include "phoneclock.h"

#include "phonestate.h"
#include "zconfig.h"

#include <QLatin1String>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcClock, "ezx.clock")

namespace Ezx::PhoneClock {

namespace {

constexpr char BaseFormat[] = "yyyy-MM-dd HH:mm:ss";

// What the state file says, reduced to what now() needs. Anything malformed means the host's
// clock, so a half-written or hand-edited setting never stops the phone's time.
struct Setting
{
    Mode mode = Mode::Real;
    QDateTime base;
    qint64 setAt = 0;
};

// Parsing the base is most of what now() costs, and every clock tick asks for the time: the
// last text parsed is kept with its result.
QDateTime parsedBase(const QString &text)
{
    thread_local QString lastText;
    thread_local QDateTime lastBase;
    if (text != lastText || lastText.isNull()) {
        lastText = text;
        lastBase = QDateTime::fromString(text, QLatin1String(BaseFormat));
    }
    return lastBase;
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
    return s;
}

} // namespace

QDateTime now()
{
    const Setting s = readSetting();
    switch (s.mode) {
    case Mode::Frozen:
        return s.base;
    case Mode::Running:
        return s.base.addMSecs(QDateTime::currentMSecsSinceEpoch() - s.setAt);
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
    // The mode goes last, so a reader never takes a stale base for a freshly set mode.
    const QString base = instant.toLocalTime().toString(QLatin1String(BaseFormat));
    const QString setAt = QString::number(QDateTime::currentMSecsSinceEpoch());
    return PhoneState::setText(PhoneState::ClockBase, base)
        && PhoneState::setText(PhoneState::ClockSetAt, setAt)
        && PhoneState::setText(PhoneState::ClockMode,
            mode == Mode::Frozen ? QStringLiteral("frozen") : QStringLiteral("running"));
}

bool setReal()
{
    return PhoneState::setText(PhoneState::ClockMode, QStringLiteral("real"));
}

Mode mode()
{
    return readSetting().mode;
}

} // namespace Ezx::PhoneClock
