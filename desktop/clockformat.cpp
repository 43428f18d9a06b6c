/*
 * Turns a time, date or note number passed in by the caller into text, hand angles, picture names,
 * a delay or the next note, and keeps nothing between calls. The desktop's clock slots fetch the
 * time, call these functions and put the results on their labels and images. Picture names come
 * back relative, so the caller puts the skin folder in front.
 */
#include "clockformat.h"

namespace ClockFormat {

namespace {

// "0%1" for 9 or less, "%1" otherwise.
QString twoDigits(int value)
{
    return value <= 9 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

QString image(const char *folder, int n)
{
    return QLatin1String(folder) + QLatin1Char('/') + QString::number(n) + QStringLiteral(".png");
}

} // namespace

QString timeText(const QTime &time, int timeFormat)
{
    const int h = time.hour();
    const int m = time.minute();
    if (timeFormat != 0) {
        // HH:MM:SS less the seconds.
        QString text = time.toString(QStringLiteral("HH:mm:ss"));
        // "13:05:09" loses the three characters from index 5 and becomes "13:05".
        return text.remove(5, 3);
    }
    if (h > 11) {
        const int hour = h > 12 ? h - 12 : 12;
        return (m < 10 ? QStringLiteral("%1:0%2pm") : QStringLiteral("%1:%2pm")).arg(hour).arg(m);
    }
    const int hour = h == 0 ? 12 : h;
    return (m < 10 ? QStringLiteral("%1:0%2am") : QStringLiteral("%1:%2am")).arg(hour).arg(m);
}

int msToNextTick(const QTime &time, int interval)
{
    constexpr int Minute = 60000;
    const int intoMinute = time.second() * 1000 + time.msec();
    const int toMinute = Minute - intoMinute;
    // With 120000 ms at 10 s past the minute this is 50000 + 60000 = 110000; the division drops
    // any part of a minute.
    if (interval >= Minute)
        return toMinute + (interval / Minute - 1) * Minute;
    if (interval <= 0)
        return toMinute;
    // At 58 s a 7000 ms step has 5000 ms to go, but the minute ends in 2000, so 2000 wins. Exactly
    // on a step the result is at least one ms and never 0.
    return qMin(interval - intoMinute % interval, toMinute);
}

QString dateText(const QDate &date, int dateFormat)
{
    const QString day = twoDigits(date.day());
    const QString month = twoDigits(date.month());
    const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    const QString pattern = QStringLiteral("%1/%2/%3");
    switch (dateFormat) {
    case 0:
        return pattern.arg(month, day, year);
    case 1:
        return pattern.arg(year, month, day);
    case 2:
        return pattern.arg(day, month, year);
    default:
        return QString();
    }
}

HandAngles handAngles(const QTime &time)
{
    const int h = time.hour();
    const int m = time.minute();
    // 15:07 gives 3 * 30 + 7 / 2 = 93 and 7 * 6 = 42.
    return { (h > 12 ? h - 12 : h) * 30 + m / 2, m * 6 };
}

ClockImages digitModeImages(const QDateTime &now)
{
    const QTime time = now.time();
    const QDate date = now.date();
    ClockImages images;
    images.clock[0] = image("hour", time.hour() / 10);
    images.clock[1] = image("hour", time.hour() % 10);
    images.clock[2] = image("hour", time.minute() / 10);
    images.clock[3] = image("hour", time.minute() % 10);
    images.calendar[0] = image("days", date.dayOfWeek());
    images.calendar[1] = image("day", date.day() / 10);
    images.calendar[2] = image("day", date.day() % 10);
    images.calendar[3] = image("months", date.month());
    return images;
}

ClockImages valueModeImages(const QTime &time)
{
    ClockImages images;
    images.clock[0] = image("hour", time.hour());
    images.clock[1] = image("min", time.minute());
    images.clock[2] = image("min", time.second());
    return images;
}

int nextNote(int current, int count, const std::function<bool(int)> &flagged)
{
    if (count <= 0)
        return 0;
    // One full turn at most; a note index past a shrunk count starts again at 1.
    int index = current;
    // The index moves on before the test, so the current note is tried last: from 2 of 3 the order
    // is 3, 1, 2.
    for (int step = 0; step < count; ++step) {
        index = (index >= count || index < 0) ? 1 : index + 1;
        if (flagged(index))
            return index;
    }
    return 0;
}

} // namespace ClockFormat
