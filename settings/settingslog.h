#pragma once
// Trace lines of the settings dialogs.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSettings)
