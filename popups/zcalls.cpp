#include "zcalls.h"

#include "popupclose.h"

zCalls::zCalls(const QString &languageFile)
    : ZPopup(0, nullptr, nullptr, true, 0, 0)
{
    Q_UNUSED(languageFile);
}

void zCalls::SetupDialer(const QString &languageFile)
{
    Q_UNUSED(languageFile);
}

void zCalls::SetFirstDigit(const QString &first)
{
    m_number = first;
    setInstructText(m_number);
}

void zCalls::done(int result)
{
    Popups::closed();
    ZPopup::done(result);
}
