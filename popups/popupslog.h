#pragma once
// Trace lines of the popups and the missed-event notifications.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPopups)
