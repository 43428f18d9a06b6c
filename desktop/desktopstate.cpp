/*
 * Defines the one instance that the header declares extern.
 */
#include "desktopstate.h"

DesktopState desk;
