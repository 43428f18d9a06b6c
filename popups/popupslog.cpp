/*
 * Defines the popups' log category, with debug lines off by default.
 */
#include "popupslog.h"

Q_LOGGING_CATEGORY(lcPopups, "sorbenix.popups", QtInfoMsg)
