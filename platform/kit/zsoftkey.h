#pragma once
// The soft-key bar: two labelled keys, 0 (left) and 1 (right), clicked with the mouse or with
// the phone's soft keys (the window that holds the bar routes them here). A key can open an
// options menu instead of calling its slot; while that menu is shown the keys carry the menu's
// labels, the left key choosing the highlighted item and the right key closing the menu.
// A null or empty style draws the idle screen's transparent bar; any other style a solid one.

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class ZOptionsMenu;

class ZSoftKey : public QWidget
{
    Q_OBJECT
public:
    enum SoftKeyIndex { LEFT = 0, RIGHT = 1 };

    explicit ZSoftKey(
        const char *style = nullptr, QWidget *parent = nullptr, QObject *receiver = nullptr);
    ~ZSoftKey() override;

    QString style() const { return m_style; }
    bool isTransparent() const { return m_style.isEmpty(); }

    // priority is kept for the platform's signature.
    void setText(int index, const QString &text, int priority = 0);
    // The label the key shows now (the menu's labels while its menu is shown).
    QString text(int index) const;

    // Pressing the key calls the slot (a SLOT() string); replaces the key's previous slot.
    void setClickedSlot(int index, const QObject *receiver, const char *slot);
    template<typename Functor>
    void setClickedSlot(int index, const QObject *context, Functor functor)
    {
        if (!validIndex(index))
            return;
        disconnect(m_slot[index]);
        m_slot[index] = index == LEFT ? connect(this, &ZSoftKey::leftClicked, context, functor)
                                      : connect(this, &ZSoftKey::rightClicked, context, functor);
    }

    // Pressing the key opens the menu instead of calling its slot; nullptr detaches it.
    void setOptMenu(int index, ZOptionsMenu *menu);
    ZOptionsMenu *optMenu(int index) const;
    void setTextForOptMenuShow(const QString &left, const QString &right);
    // The left key's label once the menu has closed.
    void setTextForOptMenuHide(const QString &left);
    bool isOptMenuShown() const { return !m_shownMenu.isNull(); }

public Q_SLOTS:
    // What pressing key index does: choose or close an open menu, open the key's menu, or
    // call the key's slot.
    void click(int index);

Q_SIGNALS:
    void leftClicked();
    void rightClicked();
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static bool validIndex(int index) { return index == LEFT || index == RIGHT; }
    int indexAt(int x) const;
    void menuShown();
    void menuHidden();

    QString m_style;
    QString m_text[2];
    QString m_showText[2];
    bool m_hasShowText = false;
    QString m_hideText;
    bool m_hasHideText = false;
    QPointer<ZOptionsMenu> m_menu[2];
    QPointer<ZOptionsMenu> m_shownMenu;
    QMetaObject::Connection m_slot[2];
    QMetaObject::Connection m_menuSignals[2][2];
    int m_pressed = -1;
};
