#pragma once
// The text of the phone's version notice: the application processor's software (the first line
// of the firmware's version file, when it could be read) and the baseband's.

#include <QString>

#include <optional>

namespace DeviceInfo {

// apLine is empty when the file could not be read; bpVersion is empty when the query failed.
QString versionText(const QString &apHeading, const std::optional<QString> &apLine,
    const QString &bpHeading, const QString &bpVersion);

// The first line of a host file opened as text, or nothing when it cannot be opened.
std::optional<QString> firstLine(const QString &hostPath);

} // namespace DeviceInfo
