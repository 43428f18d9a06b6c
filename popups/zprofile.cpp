#include "zprofile.h"

#include "popupclose.h"

zProfile::zProfile(const QString &languageFile)
    : ZPopup(0, nullptr, nullptr, true, 0, 0)
{
    Q_UNUSED(languageFile);
}

void zProfile::SetupProfile(const QString &languageFile)
{
    Q_UNUSED(languageFile);
}

void zProfile::done(int result)
{
    Popups::closed();
    ZPopup::done(result);
}
