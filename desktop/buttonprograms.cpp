// The button programs: BUTTONS/Exec1 to Exec8 of the configuration file.

#include "screenx.h"

#include "configfiles.h"
#include "desktopstate.h"
#include "devicepath.h"
#include "globals.h"
#include "launch.h"
#include "settingkeys.h"
#include "zconfig.h"

void ScreenX::RunProg(int n)
{
    // The launch takes the highlight away; the bar is redrawn when the desktop comes back.
    desk.selectionHidden = 1;
    LaunchApplication(Settings::buttonProgram(n));
}
