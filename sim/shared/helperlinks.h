#pragma once
// The simulator's own programs that the phone runs as platform helpers, put in place on the
// phone: a link at the phone path to the program beside ezxphone. A regular file there (a
// helper of the user's own) is left alone; a link is renewed, so it follows the build.

#include <QString>

namespace Sim::HelperLinks {

// The theme setup program that the screen settings' "Phone theme" row runs.
inline constexpr char ThemeSetupPath[] = "/usr/SYSqtapp/systemsetup/themesetup";
inline constexpr char ThemeSetupProgram[] = "ezxthemesetup";

// The message viewer that the missed-events popup runs: the demo phone's stand-in program,
// which a window server shows on the phone's screen.
inline constexpr char MessageViewerPath[] = "/ezxlocal/Vorlaxen/usr/bin/msgview";
inline constexpr char StandInProgram[] = "ezxstandin";

// Links every helper whose program is in programDir; false (with a warning) for one that could
// not be put in place. The stand-ins only while a window server shows them: without one, a
// link of ours is taken away again, so the phone behaves as it does without the program.
bool install(const QString &programDir, bool withStandIns);

} // namespace Sim::HelperLinks
