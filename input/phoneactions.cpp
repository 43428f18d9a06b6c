// The phone actions behind the options menu and the platform's signals.

#include "screenx.h"

#include "configfiles.h"
#include "devicepath.h"
#include "mymenu.h"
#include "zconfig.h"

#include <QCoreApplication>

void ScreenX::mainmenu()
{
    CargarMenu(QStringLiteral("Principal"));
}

void ScreenX::CargarMenu(const QString &name)
{
    // Read afresh on each call, so a changed Menu entry counts from the next key press; a missing
    // one counts as 0 and opens nothing.
    const ZConfig config(Ezx::devicePath(QLatin1String(Files::Config)), false);
    if (config.readNumEntry(QStringLiteral("AM"), QStringLiteral("Menu"), 0) == 1) {
        QCoreApplication::processEvents();
        MyMenu menu(name);
        menu.exec();
    }
    // Runs once exec() has returned, and also when no menu was opened.
    Clocktick();
}

void ScreenX::Slider() { }

void ScreenX::chLanguage() { }

void ScreenX::nLCD(const QByteArray &, const QByteArray &) { }
