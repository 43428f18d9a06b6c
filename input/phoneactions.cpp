// The phone actions behind the options menu and the platform's signals.

#include "screenx.h"

void ScreenX::mainmenu() {}

void ScreenX::Slider() {}

void ScreenX::chLanguage() {}

void ScreenX::nLCD(const QByteArray &, const QByteArray &) {}
