#include "mybasedlg.h"

#include "globals.h"
#include "language.h"
#include "lookup.h"
#include "phonekeys.h"
#include "startup.h"
#include "zapplication.h"
#include "zlistbox.h"
#include "zsoftkey.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>

namespace {

constexpr int ListWidth = 240;

ZApplication *zApp()
{
    return qobject_cast<ZApplication *>(QCoreApplication::instance());
}

} // namespace

MyBaseDlg::MyBaseDlg()
    : ZKbMainWidget(3, nullptr, "ZMainWidget", 3)
{
}

MyBaseDlg::~MyBaseDlg()
{
    // Destroyed while its own loop waits (by a slot inside that loop): end the loop so that
    // exec() can return instead of waiting for a widget that is gone.
    if (m_loop)
        m_loop->quit();
}

int MyBaseDlg::exec()
{
    m_result = 0;
    show();
    activateWindow();
    QEventLoop loop;
    m_loop = &loop;
    m_inLoop = true;
    QPointer<MyBaseDlg> self(this);
    loop.exec();
    if (!self)
        return 0;
    m_inLoop = false;
    m_loop = nullptr;
    return m_result;
}

void MyBaseDlg::done(int r)
{
    // The application gives the keys back to the window under this one once it is hidden.
    hide();
    if (m_inLoop) {
        m_inLoop = false;
        if (m_loop)
            m_loop->quit();
    }
    m_result = r;
    auto *app = zApp();
    if (app && app->mainWidget() == this)
        QCoreApplication::quit();
}

void MyBaseDlg::accept()
{
    done(1);
}

void MyBaseDlg::reject()
{
    done(0);
}

QString MyBaseDlg::text(const QString &group, const QString &key, const QString &def)
{
    return Language::text(group, key, def);
}

void MyBaseDlg::buildFrame(const QString &titleGroup, const QString &titleKey, ZListBox *list,
    const std::function<void()> &onReturn)
{
    appDir = Startup::appDirFrom(QCoreApplication::arguments().value(0));
    languageFile = Lookup::languageFile(appDir);
    Language::useForKitDialogs();
    setMainWidgetTitle(text(titleGroup, titleKey));
    list->setFixedWidth(ListWidth);
    connect(list, &ZListBox::returnPressed, this, [onReturn](ZListBoxItem *) { onReturn(); });
    setContentWidget(list);
    list->setFocus();
}

ZSoftKey *MyBaseDlg::buildSoftKeys(
    const std::function<void()> &left, const std::function<void()> &right)
{
    auto *bar = new ZSoftKey("CST_2A", this, this);
    const QString common = QStringLiteral("COMMON");
    bar->setText(ZSoftKey::LEFT, text(common, QStringLiteral("MENU_SELECT")), 0);
    bar->setText(ZSoftKey::RIGHT, text(common, QStringLiteral("MENU_BACK")), 0);
    bar->setClickedSlot(ZSoftKey::LEFT, this, left);
    bar->setClickedSlot(ZSoftKey::RIGHT, this, right);
    setCSTWidget(bar);
    return bar;
}

void MyBaseDlg::keyPressEvent(QKeyEvent *event)
{
    if (Ezx::Keys::isCancel(event->key())) {
        event->accept();
        cancelKey();
        return;
    }
    event->ignore();
}

void MyBaseDlg::cancelKey()
{
    reject();
}

void MyBaseDlg::closeEvent(QCloseEvent *event)
{
    // The window's close button: a rejection, so exec() returns and the caller goes on.
    event->accept();
    if (isVisible() || m_inLoop)
        reject();
}
