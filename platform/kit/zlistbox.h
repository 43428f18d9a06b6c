#pragma once
// A list of rows (ZListBoxItem) drawn in the phone's style: the highlighted row in the theme's
// highlight, radio marks in "%R" columns, rows as tall as their most-lined column. Up and Down
// move the highlight (wrapping at the ends) and the list scrolls to keep it in view; the centre
// key marks the highlighted row of a radio list and emits returnPressed(). Other keys are left
// to the parent. The list owns its rows.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QWidget>

class ZListBoxItem;
// Rows travel in signals, also queued ones.
Q_DECLARE_OPAQUE_POINTER(ZListBoxItem *)
Q_DECLARE_METATYPE(ZListBoxItem *)

class ZListBox : public QWidget
{
    Q_OBJECT
public:
    explicit ZListBox(const QString &layout = QString(), QWidget *parent = nullptr, int flags = 0,
        int classId = 40);
    ~ZListBox() override;

    // The item layout of rows that have none of their own.
    QString itemType() const { return m_layout; }

    // index -1 (or past the end) appends; the bool is kept for the platform's signature.
    // The first row of an empty list becomes the highlighted one.
    void insertItem(ZListBoxItem *item, int index = -1, bool autoUpdate = true);
    // Removes and deletes a row.
    void removeItem(int index);
    // Removes a row and gives it to the caller.
    ZListBoxItem *takeItem(int index);
    void clear();
    int count() const { return int(m_items.size()); }
    ZListBoxItem *item(int index) const;
    int index(const ZListBoxItem *item) const;

    // The highlighted row, -1 when there is none.
    int currentItem() const { return m_current; }
    void setCurrentItem(int index);
    void setCurrentItem(ZListBoxItem *item);

    // Radio marks: marking a row clears the mark of every other row.
    void checkItem(int index, bool on);
    bool itemChecked(int index) const;
    // The marked row, -1 when none is.
    int checkedItem() const;

    // Moves the row at `from` to `to`. With neighbouring rows, moveItem(r - 1, r) moves row r
    // up and moveItem(r + 1, r) down. The highlight stays on the row it was on.
    void moveItem(int to, int from);

    // Sorts the rows by their text (ignoring case); the highlight stays on its row.
    void sort(bool ascending = true);

    // A row's place in the widget (scrolling included).
    QRect itemRect(int index) const;
    int itemHeight(int index) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void returnPressed(ZListBoxItem *item);
    void highlighted(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class ZListBoxItem;
    void forget(ZListBoxItem *item);
    void itemChanged();
    void ensureVisible();
    // Measures the theme's list fonts; new line heights drop every row's remembered height.
    void refreshMetrics() const;
    int lineHeight(int line) const;
    void paintRow(QPainter &p, int index, const QRect &row);
    int contentHeight() const;
    int rowAt(int y) const;

    QString m_layout;
    QList<ZListBoxItem *> m_items;
    int m_current = -1;
    int m_scroll = 0;
    int m_pressedRow = -1;
    // Rows remember their heights for this generation, so that a long list is not measured
    // again, with the theme's fonts, row by row at every insert.
    mutable int m_listSize = -1; // -1 until first measured
    mutable int m_lineHeights[2] = { 0, 0 };
    mutable int m_generation = 0;
    // The rows' heights summed, for m_contentGeneration; -1 when it must be summed again.
    mutable int m_contentHeight = -1;
    mutable int m_contentGeneration = -1;
    bool m_pressedWasCurrent = false;
};
