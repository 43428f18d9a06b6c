#pragma once
// An options menu that pops up over the soft keys: items with an icon and a text, identified
// by id. It opens on its first item; Up and Down move the highlight, the centre key or the left
// soft key chooses, the cancel keys (Key_F2, Key_F23) or the right soft key close it. Choosing an
// item closes the menu first and then calls what is connected to the item. While open it takes
// every key, presses and releases alike; closing gives the focus back to the widget that had it (or
// to the window).
//
// While shown the menu is a child of its parent's window (so it can cover the content); it
// returns to its parent when it closes, and the parent owns it.

#include <QList>
#include <QMetaMethod>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class ZOptionsMenu : public QWidget
{
    Q_OBJECT
public:
    // A null rect places the menu above the soft keys at the left edge, sized to its items.
    explicit ZOptionsMenu(const QRect &rect = QRect(), QWidget *parent = nullptr,
        const char *name = nullptr, unsigned int flags = 0, int classId = 54);
    ~ZOptionsMenu() override;

    void setItemSpacing(int pixels);
    int itemSpacing() const { return m_spacing; }

    // id -1 gives the next free id; index -1 appends. Returns the item's id. The submenu, when
    // given, opens when the item is chosen.
    int insertItem(const QString &text, ZOptionsMenu *submenu = nullptr,
        const QPixmap &icon = QPixmap(), bool enabled = true, int id = -1, int index = -1);
    int insertItem(const QString &text, ZOptionsMenu *submenu, const QPixmap *icon,
        bool enabled = true, int id = -1, int index = -1);
    void removeItem(int id);
    void clear();

    // Choosing the item calls the receiver's slot (a SLOT() string without arguments).
    bool connectItem(int id, const QObject *receiver, const char *member);
    template<typename Functor> bool connectItem(int id, const QObject *context, Functor functor)
    {
        Item *item = find(id);
        if (!item)
            return false;
        item->calls.append({ QPointer<QObject>(const_cast<QObject *>(context)), QMetaMethod(),
            std::function<void()>(functor) });
        return true;
    }

    // Replaces text and icon of an item in place.
    void changeItem(int id, const QString &text, const QPixmap &icon);
    void changeItem(int id, const QString &text, const QPixmap *icon);

    int count() const { return int(m_items.size()); }
    int idAt(int index) const;
    int indexOf(int id) const;
    QString text(int id) const;
    QPixmap pixmap(int id) const;
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    bool isShown() const { return m_open; }

public Q_SLOTS:
    void popup();
    void dismiss();
    void activateCurrent();

Q_SIGNALS:
    void activated(int id);
    // changeItem() replaced the item's text and icon.
    void itemChanged(int id);
    void shown();
    void hidden();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Call
    {
        QPointer<QObject> receiver;
        QMetaMethod method;
        std::function<void()> functor;
    };
    struct Item
    {
        int id = 0;
        QString text;
        QPixmap icon;
        bool enabled = true;
        QPointer<ZOptionsMenu> submenu;
        QList<Call> calls;
    };

    Item *find(int id);
    const Item *find(int id) const;
    int itemHeight() const;
    QRect placement() const;
    int itemAt(const QPoint &pos) const;
    void moveCurrent(int step);
    void ensureVisible();

    QRect m_rect;
    QPointer<QWidget> m_home;
    QPointer<QWidget> m_previousFocus;
    QList<Item> m_items;
    int m_spacing = 6;
    int m_current = 0;
    int m_first = 0; // first item shown when the menu is taller than the room it has
    int m_pressed = -1;
    int m_nextId = 0;
    bool m_open = false;
};
