#pragma once
// One row of a ZListBox. A row has the columns of its item layout (its own, or its list's);
// each text column holds any number of lines, each line a text with an optional icon. The
// list that a row is inserted into owns it.

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "zlistbox.h"

class ZListBoxItem
{
public:
    explicit ZListBoxItem(ZListBox *listBox = nullptr, const QString &layout = QString());
    virtual ~ZListBoxItem();

    ZListBoxItem(const ZListBoxItem &) = delete;
    ZListBoxItem &operator=(const ZListBoxItem &) = delete;

    ZListBox *listBox() const { return m_list.data(); }
    // The row's own layout, or its list's when it has none.
    QString layout() const;

    // Adds a line at the end of a column. The bool is kept for the platform's signature.
    void appendSubItem(
        int column, const QString &text, bool = false, const QPixmap &icon = QPixmap());
    void appendSubItem(int column, const QString &text, bool, const QPixmap *icon);
    // Replaces line `line` of a column; a line past the end is added (empty lines between).
    void setSubItem(
        int column, int line, const QString &text, bool = false, const QPixmap &icon = QPixmap());
    void setSubItem(int column, int line, const QString &text, bool, const QPixmap *icon);
    // The text of a line, or an empty string when there is none.
    QString getSubItemText(int column, int line, bool = false) const;
    QPixmap getSubItemPixmap(int column, int line) const;
    int subItemCount(int column) const;

    void setPixmap(int column, const QPixmap &pixmap);
    QPixmap getPixmap(int column) const;

    // The first line of the first text column: what the list sorts by.
    QString text() const;
    bool isChecked() const { return m_checked; }

private:
    friend class ZListBox;
    struct Line
    {
        QString text;
        QPixmap icon;
    };
    void changed();

    QPointer<ZListBox> m_list;
    // Among its list's rows: a row built for a list is not one until inserted.
    bool m_inserted = false;
    QString m_layout;
    QMap<int, QList<Line>> m_lines;
    QMap<int, QPixmap> m_pixmaps;
    bool m_checked = false;
    mutable int m_height = -1; // as its list measured it, for m_heightGeneration
    mutable int m_heightGeneration = -1;
};
