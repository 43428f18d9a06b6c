// The clock tick.

#include "screenx.h"

void ScreenX::Clocktick() {}
