#pragma once
// The demo phone's theme setup program: the theme folders beside the current one as a list,
// the current one marked and highlighted. Select (the centre key or the left soft key) makes
// the highlighted theme current the way "ezxphone theme" does, and the chooser is done; the
// right soft key or a cancel key leaves it without a change.

#include "zkbmainwidget.h"

#include <QStringList>

class ZListBox;

namespace Sim {

class ThemeChooser : public ZKbMainWidget
{
    Q_OBJECT
public:
    explicit ThemeChooser(QWidget *parent = nullptr);
    ~ThemeChooser() override;

    // The themes listed, in their order, and the row of the current one (-1: none listed).
    QStringList themes() const { return m_names; }
    int currentTheme() const { return m_current; }

public Q_SLOTS:
    // Applies the highlighted theme.
    void choose();
    void leave();

Q_SIGNALS:
    // 0: applied or left as it was; 1: the theme could not be changed.
    void finished(int status);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ZListBox *m_list;
    QStringList m_names;
    int m_current = -1;
};

} // namespace Sim
