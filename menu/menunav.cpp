/*
 * Moves a window of eight slots over the loaded folder's entries and works out what the row, the
 * arrows and the big picture show for it. The two steps change only the selection, the window's
 * first entry and the slide direction in the Model; the other functions just read. The leaving
 * entry is worked out from the direction a step has set, so it is asked for after the step.
 */
#include "menunav.h"

namespace Menu {

namespace {

constexpr int RowCentre = 120;
constexpr int FullRowStart = 23;

// An index past either end wraps to the other.
int wrapped(int index, int count)
{
    if (index < 0)
        return count - 1;
    if (index >= count)
        return 0;
    return index;
}

// The name without its last n characters; a shorter one keeps them all.
QString dropLast(const QString &text, int n)
{
    return text.size() < n ? text : text.left(text.size() - n);
}

} // namespace

int rowStart(int count)
{
    // Three entries start at 120 - 75 / 2 = 83; eight or more start at 23.
    return count < WindowSlots ? RowCentre - (SlotPitch * count) / 2 : FullRowStart;
}

void stepLeft(Model &m)
{
    if (m.menuCount <= 0)
        return;
    m.slideDirection = FromLeft;
    if (m.menuSelection > 1) {
        --m.menuSelection;
    } else if (m.menuCount <= WindowSlots) {
        m.menuSelection = m.menuCount;
    } else if (m.menuFirst > 0) {
        --m.menuFirst;
    } else {
        // Wraps to the last full window: ten entries give first 2 and slot 8, which is index 9.
        m.menuFirst = m.menuCount - WindowSlots;
        m.menuSelection = WindowSlots;
    }
}

void stepRight(Model &m)
{
    if (m.menuCount <= 0)
        return;
    m.slideDirection = FromRight;
    if (m.menuSelection + 1 > m.menuCount && m.menuCount <= WindowSlots) {
        m.menuSelection = 1;
        return;
    }
    // May reach 9 for a moment; both branches below bring it back into 1..8.
    ++m.menuSelection;
    if (m.menuSelection <= WindowSlots)
        return;
    if (m.menuFirst + 1 <= m.menuCount - WindowSlots) {
        ++m.menuFirst;
        m.menuSelection = WindowSlots;
    } else {
        m.menuFirst = 0;
        m.menuSelection = 1;
    }
}

bool leftArrowShown(const Model &m)
{
    return m.menuFirst >= 1;
}

bool rightArrowShown(const Model &m)
{
    return m.menuFirst < m.menuCount - WindowSlots;
}

int leavingIndex(const Model &m)
{
    if (m.menuCount <= 0)
        return -1;
    // Left came from the entry after the selection, Right from the one before it.
    const int index = m.slideDirection == FromLeft ? m.menuFirst + m.menuSelection
                                                   : m.menuFirst + m.menuSelection - 2;
    // With ten entries, Left from entry 0 lands on 9; the index after it, 10, wraps to 0.
    return wrapped(index, m.menuCount);
}

int shownIndex(const Model &m)
{
    int index = m.selectedIndex();
    // An empty folder at (1, 0) gives index 0, which is not below a count of 0, so the answer is
    // -1.
    if (index < 0)
        index = m.menuCount - 1;
    return index < m.menuCount ? index : -1;
}

QString bigName(const QString &icon)
{
    if (icon.startsWith(QLatin1Char('/')))
        return dropLast(icon, 8) + QLatin1String("_big.png");
    return dropLast(icon, 6) + QLatin1String("_big");
}

QList<PictureLookup> bigPictureLookups(const QString &icon)
{
    const QString big = bigName(icon);
    return {
        { PictureLookup::PlatformIcon, big },
        { PictureLookup::File, big },
        { PictureLookup::PlatformIcon, icon },
        { PictureLookup::File, icon },
    };
}

} // namespace Menu
