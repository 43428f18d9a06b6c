#include "zlistboxlayout.h"

namespace Ezx::ListLayout {

namespace {

QList<Column> parsed(const QString &layout)
{
    QList<Column> columns;
    for (int i = 0; i < layout.size(); ++i) {
        if (layout.at(i) != QLatin1Char('%') || i + 1 >= layout.size())
            continue;
        const QChar letter = layout.at(i + 1).toUpper();
        Column c;
        if (letter == QLatin1Char('I'))
            c.kind = Kind::Icon;
        else if (letter == QLatin1Char('M'))
            c.kind = Kind::Text;
        else if (letter == QLatin1Char('R'))
            c.kind = Kind::Radio;
        else
            continue;
        int j = i + 2;
        while (j < layout.size() && layout.at(j).isDigit())
            ++j;
        if (j > i + 2) {
            bool ok = false;
            const int width = layout.mid(i + 2, j - i - 2).toInt(&ok);
            if (ok)
                c.width = width;
        }
        columns.append(c);
        i = j - 1;
    }
    if (columns.isEmpty())
        columns.append(Column {});
    return columns;
}

} // namespace

QList<Column> parse(const QString &layout)
{
    // A list measures and draws every row with the same layout: the last one read is kept.
    thread_local QString lastLayout;
    thread_local QList<Column> lastColumns = parsed(QString());
    if (layout != lastLayout) {
        lastColumns = parsed(layout);
        lastLayout = layout;
    }
    return lastColumns;
}

QList<Span> place(const QList<Column> &columns, int rowWidth)
{
    int fixed = LeftPad;
    int shared = 0;
    for (const Column &c : columns) {
        if (c.width >= 0)
            fixed += c.width;
        else if (c.kind == Kind::Icon)
            fixed += DefaultIconWidth;
        else if (c.kind == Kind::Radio)
            fixed += DefaultRadioWidth;
        else
            ++shared;
    }
    // For "%I%M%M" in 240 pixels, fixed is 4 + 24 = 28 and each text column gets 212 / 2 = 106.
    const int each = shared ? qMax(0, rowWidth - fixed) / shared : 0;
    QList<Span> spans;
    int x = LeftPad;
    for (const Column &c : columns) {
        int w = c.width;
        if (w < 0)
            w = c.kind == Kind::Icon    ? DefaultIconWidth
                : c.kind == Kind::Radio ? DefaultRadioWidth
                                        : each;
        spans.append(Span { x, w });
        x += w;
    }
    return spans;
}

} // namespace Ezx::ListLayout
