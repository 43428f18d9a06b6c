#pragma once
// The standard layout's geometry tables: where the bar, its name label and arrows, the notes,
// the system-information lines and the text clock stand for each bar position. Positions are
// desktop positions (below the header); skH and hdrH are the soft-key bar's and the header's
// heights. A position other than "Up", "Down", "Left" and "Right" gives no geometry, so the
// caller leaves the elements where they are.

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

namespace StandardLayout {

struct BarGeometry
{
    std::array<QPoint, 5> slotPlaces; // top-left corner of each shortcut slot
    int barTop = 0;
    int clockPosBase = 0;
    int clockPos = 0; // AM/ClockPos: the clock area moved by the notes line
    QPoint iconText;
    Qt::Alignment iconTextAlignment;
    QPoint arrow1, arrow2;
    QPoint notes; // notesLeft, notesTop
};

std::optional<BarGeometry> barGeometry(const QString &position, int skH, int hdrH, int notesOffset);

struct SysInfoGeometry
{
    std::array<QRect, 3> lines; // a width or height of 0: sized to the text
    Qt::Alignment alignment;
    int l = 0; // offset the text clock takes below the lines ("Left"/"Right")
};

// dateWithAnalog: the date label is shown and AM/Clock is "Analog".
std::optional<SysInfoGeometry> sysInfoGeometry(
    const QString &position, int skH, int notesOffset, bool dateWithAnalog);

struct LabelPlace
{
    QPoint at;
    Qt::Alignment alignment;
    int d = 0; // the time label's extra offset below the date ("Left"/"Right")
};

// leftAligned: AM/Clock is "Analog" or the system information is off.
std::optional<LabelPlace> datePlace(
    const QString &position, int skH, int notesOffset, bool leftAligned, int l, int clockPosBase);

// belowDate: the date label and the system information are both shown.
std::optional<LabelPlace> timePlace(const QString &position, int skH, int notesOffset,
    bool belowDate, int l, int clockPosBase, int d);

// The notes line of the standard layout: its width and alignment by bar position.
int notesWidth(const QString &position);
Qt::Alignment notesAlignment(const QString &position);

} // namespace StandardLayout
