#pragma once
// The platform's shell: carries out the fixed command lines the program uses, inside the device
// root, with no shell ever parsing a path or a value. It knows these forms:
//   cat SRC... > OUT          concatenates the existing sources into OUT (missing ones skipped)
//   cp SRC DST, rm PATH...    file operations on phone paths
//   echo "TEXT" > PATH        writes TEXT and a newline; ">>" appends
//   busybox killall NAME      asks the simulator to end its simulated application NAME
//   /PATH/TO/PROGRAM [&]      starts a helper from the device root; "&" does not wait (the
//                             helper then ends with this program at the latest)
// and the "phone" process lookup line, which appends the simulated phone application's id to
// /tmp/pid. Words are split at white space; double quotes keep text together. Paths are phone
// paths, absolute and without "..". Any other line, or any other shell syntax, is refused.

#include <QString>

namespace Ezx::Shell {

enum Status : int {
    Ok = 0,
    Failed = 1, // a recognised line whose operation failed
    Unrecognised = 2, // nothing was done
    NotFound = 127, // a helper program that does not exist
};

// Returns a Status, or the exit code of a helper that was waited for.
int run(const QString &line);

} // namespace Ezx::Shell
