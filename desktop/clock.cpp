// The clock tick, the text and analog clocks, the image clock and calendar.

#include "screenx.h"

void ScreenX::Clocktick() {}

void ScreenX::ShowClock() {}

void ScreenX::AnalogClock() {}

void ScreenX::readWallClock() {}
