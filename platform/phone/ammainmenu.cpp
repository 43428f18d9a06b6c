/*
 * Asks the platform server for the main menu, passing no argument.
 */
#include "ammainmenu.h"

#include "platformserver.h"

void AM_MainMenuInterface::ShowMainMenu()
{
    Ezx::PlatformServer::request("showMainMenu()");
}
