// Keys on the desktop.

#include "screenx.h"

void ScreenX::Presionado(const QByteArray &, const QByteArray &) {}
