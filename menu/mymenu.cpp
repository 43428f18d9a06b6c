#include "mymenu.h"

MyMenu::MyMenu(const QString &) {}
