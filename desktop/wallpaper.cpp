// The wallpaper, the animation and the wallpaper changer.

#include "screenx.h"

void ScreenX::Recargar() {}

void ScreenX::Walltimertick() {}
