#include "zprofile.h"

zProfile::zProfile(const QString &languageFile)
    : ZPopup(0, nullptr, nullptr, true, 0, 0)
{
    Q_UNUSED(languageFile);
}
