#pragma once
// The base of every full-screen dialog: a keyboard main window that runs like a modal dialog.
// exec() shows it and waits in a nested event loop until done() ends that loop; a window
// manager's close ends it as a rejection. When it closes, the window under it (the desktop,
// or the dialog that opened it) takes the keys again.
//
// It also holds what the settings dialogs build alike: the title and texts from the language
// file, the one list as content, the Select and Back soft keys, and the two cancel keys.

#include "zkbmainwidget.h"

#include <QPointer>

#include <functional>

class QEventLoop;
class ZListBox;
class ZSoftKey;

class MyBaseDlg : public ZKbMainWidget
{
    Q_OBJECT
public:
    MyBaseDlg();
    ~MyBaseDlg() override;

    int exec();
    int result() const { return m_result; }
    bool isWaiting() const { return m_inLoop; }

protected Q_SLOTS:
    virtual void done(int r);
    virtual void accept();
    virtual void reject();

protected:
    // A text of the language file in use (empty by default, like every dialog text).
    static QString text(const QString &group, const QString &key, const QString &def = QString());

    // The settings dialogs' shared build, after the base: the program directory and language
    // file found again (a language changed since start-up shows in the next dialog), the title
    // text group/key, and the list as the 240-pixel-wide content whose centre key runs
    // onReturn.
    void buildFrame(const QString &titleGroup, const QString &titleKey, ZListBox *list,
        const std::function<void()> &onReturn);
    // The soft-key bar with COMMON/MENU_SELECT running left and COMMON/MENU_BACK running right.
    ZSoftKey *buildSoftKeys(const std::function<void()> &left, const std::function<void()> &right);

    // The two cancel keys (Key_F2, Key_F23) run cancelKey(); every other key that reaches the
    // dialog is ignored and goes no further.
    void keyPressEvent(QKeyEvent *event) override;
    // What the cancel keys do: reject() unless a dialog has an inner level to leave first.
    virtual void cancelKey();
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_inLoop = false;
    int m_result = 0;
    QPointer<QEventLoop> m_loop;
};
