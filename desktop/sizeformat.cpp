/*
 * Picks a unit by size, then has cutFraction() shorten the quotient as text.
 */
#include "sizeformat.h"

namespace {

// Six significant digits first, so 1048575 kB reads 1024 before the cut.
QString cutFraction(double value)
{
    QString text = QString::number(value, 'g', 6);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Keeps the point and two digits: 1500 gives 1.46484, cut to 1.46.
    if (point >= 0)
        text.truncate(point + 3);
    return text;
}

} // namespace

QString FormatSize(const QString &text)
{
    const int n = text.toInt(nullptr, 10);
    if (n < 1024)
        return QStringLiteral("%1 b").arg(n);
    if (n < 1048576)
        return cutFraction(n / 1024.0) + QLatin1String(" Mb");
    return cutFraction(n / 1048576.0) + QLatin1String(" Gb");
}
