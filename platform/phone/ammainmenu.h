#pragma once
// The application manager's own main menu.

class AM_MainMenuInterface
{
public:
    static void ShowMainMenu();
};
