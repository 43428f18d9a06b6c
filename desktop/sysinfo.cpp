// Processor and memory figures on the desktop.

#include "screenx.h"

void ScreenX::SystemInfo() {}
