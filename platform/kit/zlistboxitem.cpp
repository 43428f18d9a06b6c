/*
 * Holds a row's lines and pixmaps in maps keyed by column number, so a column without content
 * needs no entry and reads as empty. The setters end in changed(), which drops the remembered
 * height and tells the list, if the row is in one, to measure and repaint.
 */
#include "zlistboxitem.h"

#include "zlistbox.h"
#include "zlistboxlayout.h"

ZListBoxItem::ZListBoxItem(ZListBox *listBox, const QString &layout)
    : m_list(listBox)
    , m_layout(layout)
{
}

ZListBoxItem::~ZListBoxItem()
{
    // Takes the row out of a list that still holds it. When the list itself is deleting the row,
    // m_list is already null.
    if (m_list)
        m_list->forget(this);
}

QString ZListBoxItem::layout() const
{
    // With neither a layout nor a list the result is empty, which parse() reads as one text
    // column.
    if (!m_layout.isEmpty() || !m_list)
        return m_layout;
    return m_list->itemType();
}

void ZListBoxItem::appendSubItem(int column, const QString &text, bool, const QPixmap &icon)
{
    if (column < 0)
        return;
    m_lines[column].append(Line { text, icon });
    changed();
}

void ZListBoxItem::appendSubItem(int column, const QString &text, bool flag, const QPixmap *icon)
{
    appendSubItem(column, text, flag, icon ? *icon : QPixmap());
}

void ZListBoxItem::setSubItem(int column, int line, const QString &text, bool, const QPixmap &icon)
{
    if (column < 0 || line < 0)
        return;
    QList<Line> &lines = m_lines[column];
    while (lines.size() <= line)
        lines.append(Line {});
    lines[line] = Line { text, icon };
    changed();
}

void ZListBoxItem::setSubItem(
    int column, int line, const QString &text, bool flag, const QPixmap *icon)
{
    setSubItem(column, line, text, flag, icon ? *icon : QPixmap());
}

QString ZListBoxItem::getSubItemText(int column, int line, bool) const
{
    const auto it = m_lines.constFind(column);
    if (it == m_lines.constEnd() || line < 0 || line >= it->size())
        return QString();
    return it->at(line).text;
}

QPixmap ZListBoxItem::getSubItemPixmap(int column, int line) const
{
    const auto it = m_lines.constFind(column);
    if (it == m_lines.constEnd() || line < 0 || line >= it->size())
        return QPixmap();
    return it->at(line).icon;
}

int ZListBoxItem::subItemCount(int column) const
{
    const auto it = m_lines.constFind(column);
    return it == m_lines.constEnd() ? 0 : int(it->size());
}

void ZListBoxItem::setPixmap(int column, const QPixmap &pixmap)
{
    if (column < 0)
        return;
    m_pixmaps[column] = pixmap;
    changed();
}

QPixmap ZListBoxItem::getPixmap(int column) const
{
    return m_pixmaps.value(column);
}

QString ZListBoxItem::text() const
{
    const QList<Ezx::ListLayout::Column> columns = Ezx::ListLayout::parse(layout());
    for (int c = 0; c < columns.size(); ++c) {
        if (columns.at(c).kind == Ezx::ListLayout::Kind::Text)
            return getSubItemText(c, 0);
    }
    // Without a text column in the layout, the lowest-numbered column that has lines supplies the
    // text; firstKey() must not be called on an empty map.
    return getSubItemText(m_lines.isEmpty() ? 0 : m_lines.firstKey(), 0);
}

void ZListBoxItem::changed()
{
    m_height = -1;
    // A row built for a list but not inserted yet changes nothing the list shows.
    if (m_list && m_inserted)
        m_list->itemChanged();
}
