#include "mybasedlg.h"

#include "zapplication.h"

#include <QEventLoop>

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
    hide();
    if (m_inLoop) {
        m_inLoop = false;
        if (m_loop)
            m_loop->quit();
    }
    m_result = r;
    auto *app = qobject_cast<ZApplication *>(QCoreApplication::instance());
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
