/*
 * Works out desktop coordinates from the bar position's name, the bar heights and the notes line's
 * offset, and keeps no state. The results feed one another: clockPosBase from barGeometry() and l
 * from sysInfoGeometry() go into datePlace() and timePlace(), and the d of datePlace() goes into
 * timePlace(). A caller therefore asks in that order.
 */
#include "standardlayout.h"

namespace StandardLayout {

namespace {

bool isUp(const QString &p)
{
    return p == QLatin1String("Up");
}
bool isDown(const QString &p)
{
    return p == QLatin1String("Down");
}
bool isLeft(const QString &p)
{
    return p == QLatin1String("Left");
}
bool isRight(const QString &p)
{
    return p == QLatin1String("Right");
}

} // namespace

std::optional<BarGeometry> barGeometry(const QString &position, int skH, int hdrH, int notesOffset)
{
    const int bottomRow = 280 - skH - hdrH;
    const int clockBase = 292 - skH - hdrH;
    // Whole-number division drops the remainder. With skH and hdrH both 20, bottomRow is 240 and r
    // is 48, so a side bar's slots start at 30, 78, 126, 174 and 222.
    const int r = bottomRow / 5;
    const int lowerArrow = 303 - skH - hdrH;
    BarGeometry g;
    if (isUp(position) || isDown(position)) {
        const bool up = isUp(position);
        g.barTop = up ? 10 : bottomRow;
        for (int i = 0; i < 5; ++i)
            g.slotPlaces[i] = QPoint(23 + 41 * i, g.barTop);
        g.clockPosBase = up ? clockBase : 6;
        // The clock stands at the edge away from the bar, and the notes line pushes it inwards:
        // upwards from the bottom for "Up", downwards from the top for "Down".
        g.clockPos = up ? g.clockPosBase - notesOffset : g.clockPosBase + notesOffset;
        g.iconText = QPoint(20, up ? g.barTop + 40 : g.barTop - 36);
        g.iconTextAlignment = Qt::AlignCenter;
        g.arrow1 = QPoint(6, g.barTop + 10);
        g.arrow2 = QPoint(227, g.barTop + 10);
        g.notes = up ? QPoint(30, 272 - skH) : QPoint(30, 6);
        return g;
    }
    if (isLeft(position) || isRight(position)) {
        const bool left = isLeft(position);
        const int x = left ? 10 : 200;
        for (int i = 0; i < 5; ++i)
            g.slotPlaces[i] = QPoint(x, 30 + r * i);
        g.barTop = 30;
        g.clockPosBase = 6;
        g.clockPos = g.clockPosBase + notesOffset;
        g.iconText = left ? QPoint(55, g.slotPlaces[2].y() + 4) : QPoint(-15, 130);
        g.iconTextAlignment = left ? Qt::AlignLeft : Qt::AlignRight;
        g.arrow1 = QPoint(left ? 20 : 210, 10);
        g.arrow2 = QPoint(left ? 20 : 210, lowerArrow);
        g.notes = QPoint(left ? 90 : 30, 6);
        return g;
    }
    return std::nullopt;
}

std::optional<SysInfoGeometry> sysInfoGeometry(
    const QString &position, int skH, int notesOffset, bool dateWithAnalog)
{
    SysInfoGeometry g;
    if (isDown(position)) {
        // An analog clock's date takes the first row, so the lines move one row of 24 down: with
        // notesOffset 0 they start at 30, 54 and 78 instead of 6, 30 and 54.
        const int l = dateWithAnalog ? notesOffset + 24 : notesOffset;
        g.lines = { QRect(8, l + 6, 0, 26), QRect(8, l + 30, 0, 0), QRect(8, l + 54, 130, 0) };
        g.alignment = Qt::AlignLeft;
        g.l = l;
        return g;
    }
    if (isUp(position)) {
        // Rows count upwards from the bottom here, so the first line is the lowest. With skH 20,
        // notesOffset 0 and no date, l is 276 and the lines start at 252, 228 and 204.
        const int l = (dateWithAnalog ? 271 : 295) + 1 - skH - notesOffset;
        g.lines = { QRect(8, l - 24, 0, 26), QRect(8, l - 48, 0, 0), QRect(8, l - 72, 130, 0) };
        g.alignment = Qt::AlignLeft;
        g.l = l;
        return g;
    }
    if (isLeft(position)) {
        g.lines = { QRect(112, notesOffset + 6, 120, 26), QRect(112, notesOffset + 30, 120, 26),
            QRect(102, notesOffset + 54, 130, 26) };
        g.alignment = Qt::AlignRight;
        // Unlike the l of "Up" and "Down", this one leaves notesOffset out, because datePlace()
        // and timePlace() add it themselves for the side bars.
        g.l = 74;
        return g;
    }
    if (isRight(position)) {
        g.lines = { QRect(8, notesOffset + 6, 120, 26), QRect(8, notesOffset + 30, 120, 26),
            QRect(8, notesOffset + 54, 130, 26) };
        g.alignment = Qt::AlignLeft;
        g.l = 74;
        return g;
    }
    return std::nullopt;
}

std::optional<LabelPlace> datePlace(
    const QString &position, int skH, int notesOffset, bool leftAligned, int l, int clockPosBase)
{
    if (isUp(position) || isDown(position)) {
        const int y = isUp(position) ? 272 - skH - notesOffset : notesOffset + 6;
        if (leftAligned)
            return LabelPlace { QPoint(8, y), Qt::AlignLeft, 0 };
        return LabelPlace { QPoint(130, y), Qt::AlignRight, 0 };
    }
    // With l 74, clockPosBase 6 and no notes offset the date stands at 80, and its d of 24 puts
    // the time at 104.
    const int y = l + clockPosBase + notesOffset;
    if (isLeft(position))
        return LabelPlace { QPoint(130, y), Qt::AlignRight, 24 };
    if (isRight(position))
        return LabelPlace { QPoint(8, y), Qt::AlignLeft, 24 };
    return std::nullopt;
}

std::optional<LabelPlace> timePlace(const QString &position, int skH, int notesOffset,
    bool belowDate, int l, int clockPosBase, int d)
{
    if (isUp(position)) {
        // Despite its name, belowDate puts the time 24 above the date here, as rows grow upwards;
        // without it the time takes the date's own row.
        const int y = (belowDate ? 247 : 271) + 1 - skH - notesOffset;
        return LabelPlace { QPoint(130, y), Qt::AlignRight, 0 };
    }
    if (isDown(position)) {
        const int y = notesOffset + (belowDate ? 30 : 6);
        return LabelPlace { QPoint(130, y), Qt::AlignRight, 0 };
    }
    const int y = l + clockPosBase + d + notesOffset;
    if (isLeft(position))
        return LabelPlace { QPoint(130, y), Qt::AlignRight, 0 };
    if (isRight(position))
        return LabelPlace { QPoint(8, y), Qt::AlignLeft, 0 };
    return std::nullopt;
}

int notesWidth(const QString &position)
{
    // An unknown position is not refused here: it gets the wide line.
    return isLeft(position) || isRight(position) ? 120 : 200;
}

Qt::Alignment notesAlignment(const QString &position)
{
    return isLeft(position) ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace StandardLayout
