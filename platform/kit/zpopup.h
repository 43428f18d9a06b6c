#pragma once
// A modal popup over the dimmed screen: a box at the bottom with a title (and icon), an
// instruction text and the widgets inserted into it, above its own soft-key bar. exec() runs
// it in its own event loop: accept() ends the run with 1, reject() with 0, and hiding the
// popup ends it too. The cancel keys (Key_F2, Key_F23) reject every popup, and the soft keys
// (Key_F9, Key_F11) click its soft-key bar, before its own keyPressEvent() sees them, unless
// the popup takes every key itself (setTakesEveryKey()).
//
// The soft keys emit leftSoftkeyClicked() and rightSoftkeyClicked(); a key whose signal has
// no receiver accepts (left) or rejects (right) the popup.

#include "kittexts.h"
#include "phonepaint.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QString>

#include <optional>

class QVBoxLayout;
class ZSoftKey;

class ZPopup : public QDialog
{
    Q_OBJECT
public:
    explicit ZPopup(int type = 0, QWidget *parent = nullptr, const char *name = nullptr,
        bool modal = true, int flags = 0, int classId = 0);
    ~ZPopup() override;

    int popupType() const { return m_type; }

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // The title as it is drawn once laid out: smaller to fit, cut only when even the smallest
    // size is too wide.
    QString shownTitle() const;
    // An icon of the phone theme by name, or a picture.
    void setTitleIcon(const QString &iconName);
    void setTitleIcon(const QPixmap &icon);
    QPixmap titleIcon() const { return m_titleIcon; }

    void setInstructText(const QString &text);
    QString instructText() const { return m_instructText; }
    void setInstructFont(const QFont &font);
    void setInstructFontColor(const QColor &color);

    void setSoftkeyTextLeft(const QString &text);
    void setSoftkeyTextRight(const QString &text);
    // A word of the kit's own: it follows a language switch (KitTexts::retranslate()).
    void setSoftkeyTextLeft(Ezx::KitText text);
    void setSoftkeyTextRight(Ezx::KitText text);
    ZSoftKey *softKey() const { return m_softKey; }

    // Puts a widget into the box at a position (-1: last); the popup becomes its parent.
    void insertChild(QWidget *child, int index = -1);

    void setVisible(bool visible) override;

Q_SIGNALS:
    void leftSoftkeyClicked();
    void rightSoftkeyClicked();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // A popup that acts on every key gets the soft keys and cancel keys in keyPressEvent()
    // like any other key, and does what they do itself. The soft keys still answer the mouse.
    void setTakesEveryKey(bool on) { m_takesEveryKey = on; }

    // The box's place on the screen.
    QRect boxRect() const { return m_box; }
    void layoutPopup();
    // The box, the text's place and the body, without a redraw.
    void placeParts();

private:
    void softKeyClicked(int index);
    void applyKitTexts();
    QPixmap shownTitleIcon() const;
    QRect titleTextRect() const;
    Ezx::Paint::FittedText fittedTitle() const;
    void takeBackdrop();
    QWidget *screenBehind() const;

    int m_type;
    QString m_title;
    QPixmap m_titleIcon;
    QString m_instructText;
    QFont m_instructFont;
    QColor m_instructColor;
    bool m_hasInstructColor = false;
    ZSoftKey *m_softKey;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QPixmap m_backdrop;
    QRect m_box;
    QRect m_instructRect;
    bool m_takesEveryKey = false;
    // The soft keys showing a kit word, per side (unset when the caller gave its own text).
    std::optional<Ezx::KitText> m_kitText[2];
};
