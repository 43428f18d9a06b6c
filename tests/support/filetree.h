#pragma once
// Copies of whole folders for a test: the demo phone, the shipped program files.

#include <QString>

namespace TestSupport {

// What a copy does with a symbolic link (the demo phone's "proc" points at the host's /proc).
enum class Links { Keep, Skip };

// Copies the tree under from into to (made when missing), replacing files of the same names.
// False when a folder, file or link could not be made.
bool copyTree(const QString &from, const QString &to, Links links);

} // namespace TestSupport
