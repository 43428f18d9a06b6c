/*
 * Keeps an ordered list of rows, measures them with the theme's fonts and paints those in view,
 * with a thin scroll bar when they do not fit. Keys, wheel and mouse presses move the highlight
 * through setCurrentItem(), and the scroll offset follows it in ensureVisible(). Row heights and
 * their sum are cached under a generation number that refreshMetrics() raises when the font
 * heights change, so stale values are noticed when next read. Code that changes the rows must keep
 * the highlight index and the summed height in step.
 */
#include "zlistbox.h"

#include "phonekeys.h"
#include "phonepaint.h"
#include "phonetheme.h"
#include "zlistboxitem.h"
#include "zlistboxlayout.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

using namespace Ezx;

namespace {

constexpr int MinRowHeight = 26;
// Added once per row. The text block is centred, so this leaves about 3 pixels above and below the
// tallest column.
constexpr int RowPad = 6;
// itemHeight() counts a taller line icon at this height and paintRow() scales it down to fit, so
// both must use the same limit.
constexpr int MaxLineIcon = 19;
constexpr int ScrollBarWidth = 3;

QFont lineFont(int line)
{
    const int size = PhoneTheme::current().listSize;
    return PhoneTheme::font(line == 0 ? size : size - 2);
}

} // namespace

ZListBox::ZListBox(const QString &layout, QWidget *parent, int flags, int classId)
    : QWidget(parent)
    , m_layout(layout)
{
    Q_UNUSED(flags);
    Q_UNUSED(classId);
    // Key events need focus, which this policy grants by Tab and by click.
    setFocusPolicy(Qt::StrongFocus);
    // Qt then paints no background for the widget; paintEvent() draws just the rows and the scroll
    // bar.
    setAttribute(Qt::WA_NoSystemBackground);
}

ZListBox::~ZListBox()
{
    // The member list is emptied and each row's m_list cleared before the delete, so a dying row
    // has no list to call back into while this loop runs.
    const QList<ZListBoxItem *> items = m_items;
    m_items.clear();
    for (ZListBoxItem *item : items) {
        item->m_list = nullptr;
        delete item;
    }
}

void ZListBox::insertItem(ZListBoxItem *item, int index, bool autoUpdate)
{
    Q_UNUSED(autoUpdate);
    if (!item)
        return;
    // A row has one owner at a time: its former list lets go of it first, or both would delete it.
    if (item->m_list && item->m_list != this)
        item->m_list->forget(item);
    // A row already in this list is taken out before it is placed, so index counts the rows
    // without it: inserting A at 2 in A, B, C gives B, C, A.
    const int existing = item->m_list == this && item->m_inserted ? int(m_items.indexOf(item)) : -1;
    if (existing >= 0)
        m_items.removeAt(existing);
    if (index < 0 || index > m_items.size())
        index = int(m_items.size());
    ZListBoxItem *current = this->item(m_current);
    m_items.insert(index, item);
    item->m_list = this;
    item->m_inserted = true;
    // The height must be measured again here, as a row without its own layout takes that of its
    // new list.
    item->m_height = -1;
    // Rows added after the highlighted one leave its index alone.
    if (current && (existing >= 0 || index <= m_current))
        m_current = int(m_items.indexOf(current));
    else if (m_current < 0)
        m_current = 0;
    // The theme's fonts are measured once, and again at each paint: not once per row added.
    if (m_listSize < 0)
        refreshMetrics();
    // The content grows by the new row: a long list is not summed again at every insert.
    if (existing >= 0)
        m_contentHeight = -1;
    else if (m_contentHeight >= 0 && m_contentGeneration == m_generation)
        m_contentHeight += itemHeight(index);
    // sizeHint() depends on the summed row heights, so the parent layout has to ask again.
    updateGeometry();
    ensureVisible();
    update();
}

void ZListBox::removeItem(int index)
{
    // An index out of range gives a null pointer here, and deleting that does nothing.
    delete takeItem(index);
}

ZListBoxItem *ZListBox::takeItem(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    // Must come before the row leaves the list: itemHeight() looks it up by index and may need the
    // list's layout to measure it. A sum from an older generation is left alone, since
    // contentHeight() will redo it.
    if (m_contentHeight >= 0 && m_contentGeneration == m_generation)
        m_contentHeight -= itemHeight(index);
    ZListBoxItem *item = m_items.takeAt(index);
    item->m_list = nullptr;
    item->m_inserted = false;
    // Removing a row above the highlight shifts it up by one. Removing the highlighted row passes
    // the highlight to the next row, or to the new last row if it was the last. highlighted() is
    // not emitted.
    if (m_current > index || m_current >= count())
        --m_current;
    if (count() == 0)
        m_current = -1;
    updateGeometry();
    ensureVisible();
    update();
    return item;
}

// Releases a row without deleting it. A row that was built for this list but never inserted is not
// among m_items, so there is nothing to take out.
void ZListBox::forget(ZListBoxItem *item)
{
    if (!item->m_inserted)
        return;
    const int index = m_items.indexOf(item);
    if (index >= 0)
        takeItem(index);
}

void ZListBox::clear()
{
    const QList<ZListBoxItem *> items = m_items;
    m_items.clear();
    m_current = -1;
    m_scroll = 0;
    m_contentHeight = -1;
    for (ZListBoxItem *item : items) {
        item->m_list = nullptr;
        delete item;
    }
    updateGeometry();
    update();
}

ZListBoxItem *ZListBox::item(int index) const
{
    return index >= 0 && index < count() ? m_items.at(index) : nullptr;
}

int ZListBox::index(const ZListBoxItem *item) const
{
    return int(m_items.indexOf(const_cast<ZListBoxItem *>(item)));
}

void ZListBox::setCurrentItem(int index)
{
    // -1 is accepted and clears the highlight, without a signal. Choosing the current row again
    // does nothing, so highlighted() reports real changes.
    if (index < -1 || index >= count() || index == m_current)
        return;
    m_current = index;
    ensureVisible();
    update();
    if (index >= 0)
        Q_EMIT highlighted(index);
}

void ZListBox::setCurrentItem(ZListBoxItem *item)
{
    const int i = index(item);
    if (i >= 0)
        setCurrentItem(i);
}

void ZListBox::checkItem(int index, bool on)
{
    if (index < 0 || index >= count())
        return;
    // Marking a row clears every mark first; unmarking touches just this row and can leave the
    // list with none.
    if (on) {
        for (ZListBoxItem *other : std::as_const(m_items))
            other->m_checked = false;
    }
    m_items.at(index)->m_checked = on;
    update();
}

bool ZListBox::itemChecked(int index) const
{
    const ZListBoxItem *row = item(index);
    return row && row->m_checked;
}

int ZListBox::checkedItem() const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items.at(i)->m_checked)
            return i;
    }
    return -1;
}

void ZListBox::moveItem(int to, int from)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || to == from)
        return;
    ZListBoxItem *current = item(m_current);
    // The row lands at index `to` as counted after the move: from 0 to 2 turns A, B, C into B, C,
    // A. The heights keep their sum, so m_contentHeight stays valid.
    m_items.move(from, to);
    m_current = int(m_items.indexOf(current));
    ensureVisible();
    update();
}

void ZListBox::sort(bool ascending)
{
    ZListBoxItem *current = item(m_current);
    // The sort is stable and the descending order swaps the comparison instead of reversing the
    // result, so rows with equal text keep their order either way.
    std::stable_sort(
        m_items.begin(), m_items.end(), [ascending](const ZListBoxItem *a, const ZListBoxItem *b) {
            const int c = QString::compare(a->text(), b->text(), Qt::CaseInsensitive);
            return ascending ? c < 0 : c > 0;
        });
    if (current)
        m_current = int(m_items.indexOf(current));
    ensureVisible();
    update();
}

void ZListBox::itemChanged()
{
    m_contentHeight = -1;
    refreshMetrics();
    updateGeometry();
    update();
}

void ZListBox::refreshMetrics() const
{
    // The heights themselves are compared: a new size or a new family both change them.
    const int first = QFontMetrics(lineFont(0)).height();
    const int further = QFontMetrics(lineFont(1)).height();
    if (m_listSize >= 0 && first == m_lineHeights[0] && further == m_lineHeights[1])
        return;
    m_listSize = PhoneTheme::current().listSize;
    m_lineHeights[0] = first;
    m_lineHeights[1] = further;
    // Outdates every row's height and the total at once, without visiting the rows.
    ++m_generation;
}

int ZListBox::lineHeight(int line) const
{
    if (m_listSize < 0)
        refreshMetrics();
    return m_lineHeights[line == 0 ? 0 : 1];
}

// The tallest column decides. A column's lines add up, with 1 pixel between them, and its own
// pixmap counts at full height. With line heights 18 and 15 and a 40-pixel icon on the first line:
// max(18, 19) + 15 + 1 = 35, plus RowPad gives 41.
int ZListBox::itemHeight(int index) const
{
    const ZListBoxItem *row = item(index);
    if (!row)
        return 0;
    if (m_listSize < 0)
        refreshMetrics();
    if (row->m_height >= 0 && row->m_heightGeneration == m_generation)
        return row->m_height;
    const QList<ListLayout::Column> columns = ListLayout::parse(row->layout());
    int tallest = 0;
    for (int c = 0; c < columns.size(); ++c) {
        int h = 0;
        if (columns.at(c).kind == ListLayout::Kind::Text) {
            for (int line = 0; line < row->subItemCount(c); ++line) {
                const int textHeight = lineHeight(line);
                const int iconHeight = qMin(MaxLineIcon, row->getSubItemPixmap(c, line).height());
                h += qMax(textHeight, iconHeight) + (line ? 1 : 0);
            }
        }
        h = qMax(h, row->getPixmap(c).height());
        tallest = qMax(tallest, h);
    }
    row->m_height = qMax(MinRowHeight, tallest + RowPad);
    row->m_heightGeneration = m_generation;
    return row->m_height;
}

int ZListBox::contentHeight() const
{
    if (m_listSize < 0)
        refreshMetrics();
    if (m_contentHeight >= 0 && m_contentGeneration == m_generation)
        return m_contentHeight;
    int h = 0;
    for (int i = 0; i < count(); ++i)
        h += itemHeight(i);
    m_contentHeight = h;
    m_contentGeneration = m_generation;
    return h;
}

QRect ZListBox::itemRect(int index) const
{
    if (index < 0 || index >= count())
        return QRect();
    int y = -m_scroll;
    for (int i = 0; i < index; ++i)
        y += itemHeight(i);
    return QRect(0, y, width(), itemHeight(index));
}

int ZListBox::rowAt(int y) const
{
    int top = -m_scroll;
    for (int i = 0; i < count(); ++i) {
        const int h = itemHeight(i);
        // The lower edge is exclusive, so a point on the border belongs to the row below it.
        // Points beneath the last row give -1.
        if (y >= top && y < top + h)
            return i;
        top += h;
    }
    return -1;
}

void ZListBox::ensureVisible()
{
    const int maxScroll = qMax(0, contentHeight() - height());
    if (m_current >= 0) {
        // itemRect() has the scroll offset taken off; adding it back gives a place in the content,
        // comparable with m_scroll.
        const QRect r = itemRect(m_current).translated(0, m_scroll);
        if (r.top() < m_scroll)
            m_scroll = r.top();
        else if (r.bottom() >= m_scroll + height())
            m_scroll = r.bottom() + 1 - height();
    }
    // Also pulls the offset back when rows were removed, and to 0 when everything fits.
    m_scroll = qBound(0, m_scroll, maxScroll);
}

QSize ZListBox::sizeHint() const
{
    return QSize(240, qMax(MinRowHeight, contentHeight()));
}

void ZListBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Scroll no further than the new height needs to show the highlighted row.
    m_scroll = 0;
    ensureVisible();
}

void ZListBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && count() > 0) {
        const int step = key == Qt::Key_Up ? -1 : 1;
        // Without a highlight, Down starts at the first row and Up at the last. With 5 rows, Up
        // from row 0 gives (0 - 1 + 5) % 5 = 4; adding count() keeps the remainder from going
        // negative.
        const int from = m_current < 0 ? (step > 0 ? -1 : 0) : m_current;
        setCurrentItem((from + step + count()) % count());
        event->accept();
        return;
    }
    if (key == Keys::Select && m_current >= 0) {
        ZListBoxItem *row = item(m_current);
        const QList<ListLayout::Column> columns = ListLayout::parse(row->layout());
        const bool radio = std::any_of(columns.begin(), columns.end(),
            [](const auto &c) { return c.kind == ListLayout::Kind::Radio; });
        // The mark is set before returnPressed(), so a receiver asking checkedItem() gets the new
        // choice. The row is not used after the signal.
        if (radio)
            checkItem(m_current, true);
        event->accept();
        Q_EMIT returnPressed(row);
        return;
    }
    event->ignore();
}

void ZListBox::mousePressEvent(QMouseEvent *event)
{
    m_pressedRow = rowAt(event->position().toPoint().y());
    // Must be noted before setCurrentItem() below, or the first click on a row would already
    // choose it instead of just highlighting it.
    m_pressedWasCurrent = m_pressedRow >= 0 && m_pressedRow == m_current;
    if (m_pressedRow >= 0)
        setCurrentItem(m_pressedRow);
}

void ZListBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A click on the row that is already highlighted chooses it, like the centre key.
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0 && row == m_pressedRow && m_pressedWasCurrent) {
        QKeyEvent select(QEvent::KeyPress, Keys::Select, Qt::NoModifier);
        keyPressEvent(&select);
    }
    m_pressedRow = -1;
}

void ZListBox::wheelEvent(QWheelEvent *event)
{
    // One wheel notch is 120 units. Turning up by 240 moves the highlight from row 5 to row 3;
    // unlike the arrow keys it stops at the ends.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0 && count() > 0)
        setCurrentItem(qBound(0, qMax(0, m_current) - steps, count() - 1));
    event->accept();
}

void ZListBox::paintEvent(QPaintEvent *event)
{
    // Comes before any height is used, so a theme change is picked up at this paint.
    refreshMetrics();
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect dirty = event->rect();
    int y = -m_scroll;
    for (int i = 0; i < count(); ++i) {
        const int h = itemHeight(i);
        const QRect row(0, y, width(), h);
        if (row.intersects(dirty))
            paintRow(p, i, row);
        y += h;
        if (y > height())
            break;
    }
    const int total = contentHeight();
    if (total > height() && height() > 0) {
        const PhoneTheme &theme = PhoneTheme::current();
        const int track = height() - 4;
        // In a list 104 high with 400 of content, the track is 100 and the knob 26. At the largest
        // scroll, 296, the knob starts at 2 + 74 = 76 and ends level with the track.
        const int knob = qMax(12, track * height() / total);
        const int pos = 2 + (track - knob) * m_scroll / qMax(1, total - height());
        p.fillRect(
            QRect(width() - ScrollBarWidth - 1, 2, ScrollBarWidth, track), QColor(0, 0, 0, 30));
        p.fillRect(QRect(width() - ScrollBarWidth - 1, pos, ScrollBarWidth, knob), theme.highlight);
    }
}

void ZListBox::paintRow(QPainter &p, int index, const QRect &row)
{
    const PhoneTheme &theme = PhoneTheme::current();
    const ZListBoxItem *it = m_items.at(index);
    const bool current = index == m_current;
    const int visibleWidth = width() - ScrollBarWidth - 2;
    if (current)
        Paint::highlight(
            p, row.adjusted(2, 1, -ScrollBarWidth - 3, -1), theme.highlight, theme.highlightText);
    else
        p.fillRect(QRect(8, row.bottom(), visibleWidth - 16, 1), QColor(0, 0, 0, 28));

    const QColor text = current ? theme.highlightText : theme.listText;
    const QColor subText = current ? theme.highlightText : theme.listSubText;
    const QList<ListLayout::Column> columns = ListLayout::parse(it->layout());
    const QList<ListLayout::Span> spans = ListLayout::place(columns, visibleWidth);
    for (int c = 0; c < columns.size(); ++c) {
        const ListLayout::Span span = spans.at(c);
        if (span.x >= visibleWidth || span.width <= 0)
            continue; // a hidden column
        const QRect cell(span.x, row.y(), qMin(span.width, visibleWidth - span.x), row.height());
        // Clip, font and pen are set per column; the restore at the end keeps them from reaching
        // the next one.
        p.save();
        p.setClipRect(cell);
        const QPixmap pix = it->getPixmap(c);
        int textLeft = cell.x();
        if (columns.at(c).kind == ListLayout::Kind::Radio) {
            // The dot sits on the radio's white fill: on a highlighted row take the darker of
            // the highlight's two colours, whichever way round the theme has them.
            const QColor dot = !current ? theme.highlight
                : theme.highlight.lightness() < theme.highlightText.lightness()
                ? theme.highlight
                : theme.highlightText;
            Paint::radio(p, QRect(cell.x() + 2, cell.y() + (cell.height() - 14) / 2, 14, 14),
                it->m_checked, current ? theme.highlightText : theme.listSubText, dot);
        } else if (!pix.isNull()) {
            const int x = columns.at(c).kind == ListLayout::Kind::Icon
                ? cell.x() + (cell.width() - pix.width()) / 2
                : cell.x();
            p.drawPixmap(x, cell.y() + (cell.height() - pix.height()) / 2, pix);
            textLeft = x + pix.width() + 4;
        }
        const int lines = it->subItemCount(c);
        if (lines > 0) {
            // Adds up the lines as itemHeight() does, so that the block can be centred in the row;
            // a column with fewer lines than its neighbour sits in the middle. Change both sums
            // together.
            int block = 0;
            for (int l = 0; l < lines; ++l) {
                block += qMax(QFontMetrics(lineFont(l)).height(),
                             qMin(MaxLineIcon, it->getSubItemPixmap(c, l).height()))
                    + (l ? 1 : 0);
            }
            int y = cell.y() + (cell.height() - block) / 2;
            for (int l = 0; l < lines; ++l) {
                const QFont font = lineFont(l);
                const QFontMetrics fm(font);
                QPixmap icon = it->getSubItemPixmap(c, l);
                if (icon.height() > MaxLineIcon)
                    icon = icon.scaled(
                        MaxLineIcon, MaxLineIcon, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                const int h = qMax(fm.height(), icon.height());
                int x = textLeft + 2;
                if (!icon.isNull()) {
                    p.drawPixmap(x, y + (h - icon.height()) / 2, icon);
                    x += icon.width() + 4;
                }
                p.setFont(font);
                p.setPen(l == 0 ? text : subText);
                // May be negative in a narrow column, so the rectangle's width is held at 0 or
                // more.
                const int room = cell.right() - x - 2;
                p.drawText(QRect(x, y, qMax(0, room), h), Qt::AlignVCenter | Qt::AlignLeft,
                    fm.elidedText(it->getSubItemText(c, l), Qt::ElideRight, room));
                y += h + 1;
            }
        }
        p.restore();
    }
}
