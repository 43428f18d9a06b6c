#pragma once
// The gallery verb: every state of the idle screen pictured on private phones of its own, the
// contact sheet of the pictures, and their comparison with a golden set. Like the others
// (verbs.h), it takes the arguments after its name and returns the process's exit code.

#include <QStringList>

namespace Sim {

int runGallery(const QStringList &args); // gallery.cpp

} // namespace Sim
