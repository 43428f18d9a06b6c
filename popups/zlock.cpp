#include "zlock.h"

#include "phonekeys.h"
#include "zapplication.h"
#include "zconfig.h"

#include <QCoreApplication>
#include <QKeyEvent>

zLock::zLock(const QString &languageFile)
    : ZPopup(0, nullptr, nullptr, true, 0, 0)
    , m_languageFile(languageFile)
{
    const ZConfig language(languageFile, false);
    setSoftkeyTextLeft(language.readEntry(QStringLiteral("COMMON"), QStringLiteral("MENU_ACCEPT")));
    setSoftkeyTextRight(QStringLiteral(""));
    setTitle(language.readEntry(QStringLiteral("TEXT"), QStringLiteral("UNLOCK_TITLE")));
    setInstructText(language.readEntry(QStringLiteral("TEXT"), QStringLiteral("UNLOCK_TEXT")));

    // The left soft key (the phone's F9, or a click on it) is the unlock key.
    connect(this, &ZPopup::leftSoftkeyClicked, this, &zLock::unlock);
    // Any move of the slider, whichever way, closes the popup.
    if (auto *app = qobject_cast<ZApplication *>(QCoreApplication::instance()))
        connect(app, &ZApplication::sliderStatusChanged, this, &QDialog::reject);
}

void zLock::unlock()
{
    accept();
}

void zLock::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->key() == Ezx::Keys::SoftLeft)
        unlock();
    else
        reject();
}
