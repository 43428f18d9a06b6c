#pragma once
// Item layouts of the kit's lists: a text naming a row's columns in order, "%I" an icon column,
// "%M" a text column and "%R" a radio column, each optionally followed by its width in pixels
// ("%R%I20%M", "%I%M240%M20%M10%M10"). Columns are numbered from 0 in that order. A column
// that starts beyond the row's width is not shown; screens keep hidden values there.

#include <QList>
#include <QString>

namespace Ezx::ListLayout {

enum class Kind { Icon, Text, Radio };

struct Column
{
    Kind kind = Kind::Text;
    int width = -1; // -1: not given
};

struct Span
{
    int x = 0;
    int width = 0;
};

inline constexpr int DefaultIconWidth = 24;
inline constexpr int DefaultRadioWidth = 22;
inline constexpr int LeftPad = 4;

// The columns of a layout; an empty or unreadable layout is one text column.
QList<Column> parse(const QString &layout);

// Where each column lies in a row of rowWidth pixels. Icon and radio columns without a width
// take their default; text columns without one share what is left.
QList<Span> place(const QList<Column> &columns, int rowWidth);

} // namespace Ezx::ListLayout
