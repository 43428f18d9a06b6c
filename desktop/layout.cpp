// The desktop's layout from the configuration and the skin.

#include "screenx.h"

void ScreenX::LeerDatos() {}

void ScreenX::CheckPositions() {}

void ScreenX::ScreenOptions() {}
