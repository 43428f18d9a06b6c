// The shortcut bar.

#include "screenx.h"

void ScreenX::RecargarIconos() {}

void ScreenX::timerTick() {}
