/*
 * Defines the settings dialogs' log category, with debug lines off by default.
 */
#include "settingslog.h"

Q_LOGGING_CATEGORY(lcSettings, "sorbenix.settings", QtInfoMsg)
