// ezxphone: the phone simulator. One verb per run; "ezxphone --help" lists them.

#include "console.h"
#include "gallery.h"
#include "phonefinder.h"
#include "printable.h"
#include "verbs.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// One row of the verb table: the word typed, the texts shown for it and the function that does it.
// The strings are literals, so the pointers stay good for the whole run and nobody frees them.
struct Verb
{
    const char *name;
    // Printed after "ezxphone " both in the list of verbs and at the head of the verb's own help,
    // so it begins with the verb's name. A long one may carry its own line breaks and indentation,
    // as the gallery's does.
    const char *usage;
    // Printed as it stands, with one line break added at the end by printVerbHelp(), so the text
    // itself ends without one. Its lines are broken by hand; nothing wraps them.
    const char *help;
    // Gets the arguments after the verb's name, and its result becomes the exit code of the
    // process. It is called after the help request and the phone have been dealt with, so it need
    // not look for either.
    int (*run)(const QStringList &args);
};

// The order here is the order of the list that printUsage() prints. Names must differ, because
// findVerb() stops at the first match, and a verb called "help" could never run, since main()
// answers that word itself. A new verb is taken to need the phone's files unless needsPhoneFiles()
// or choosesItsPhone() names it, so those two lists belong to the same change.
const Verb Verbs[] = {
    { "serve", "serve",
        "Plays the platform's servers: listens on \"/hardkey/bc\", \"UNS/Server\", "
        "\"EZX/System\",\n"
        "\"/AM/Launcher\" and \"EZX/Platform/Server\" and prints one line per message it gets.\n"
        "Creates the phone state with defaults where it is missing, answers \"launchApp\" with\n"
        "the application's registry Name (from /tmp/AMmenu), ends simulated applications on\n"
        "killall(QString) and hosts the phone application (id 4242). Links the theme setup\n"
        "program (ezxthemesetup) into the phone as /usr/SYSqtapp/systemsetup/themesetup. While\n"
        "the phone's window server (ezxscreen) runs it also shows what the phone starts: the\n"
        "stand-in program (ezxstandin) for every \"launchApp\", invokeAction(QString) and\n"
        "composeMsg(QString,QString), the call screen for makeCall(QString), one that runs\n"
        "already brought to the front, and the stand-in as the phone's message viewer\n"
        "(/ezxlocal/Vorlaxen/usr/bin/msgview); all of them end with serve. Runs until\n"
        "interrupted.",
        Sim::runServe },
    { "send", "send CHANNEL MESSAGE [ARG...] [--repeat N]",
        "Sends one message (N times, back to back, with --repeat). Each ARG adds data, "
        "big-endian:\n"
        "  int:N        32-bit integer, decimal or 0x hex\n"
        "  str:TEXT     QString\n"
        "  cstr:TEXT    Qt 2 QCString (length with the NUL, bytes, NUL)\n"
        "  uuid:{...}   16-byte UUID\n"
        "  hex:BYTES    raw bytes, two hex digits each\n"
        "Example: ezxphone send /hardkey/bc 'keyMsg(int,int)' int:0x1035 int:1",
        Sim::runSend },
    { "watch", "watch [CHANNEL...]",
        "Prints one line per message on the channels (every channel when none is given), without\n"
        "listening on them: other programs still see nobody registered. Runs until interrupted.",
        Sim::runWatch },
    { "state", "state",
        "Prints the phone state, one \"Key = Value\" line per key (KeypadLock, Airplane,\n"
        "Bluetooth and the others), then whether the Bluetooth marker /tmp/BT.on is present.",
        Sim::runState },
    { "slider", "slider open|close",
        "Opens or closes the slider (Slider 0 or 1) and tells every application on its\n"
        "\"EZX/Platform/\" channel with sliderStatusChanged(int).",
        Sim::runSlider },
    { "lcd", "lcd on|off", "Sends \"LCDOn\" or \"LCDOff\" on \"EZX/System\".", Sim::runLcd },
    { "notify", "notify add|remove TYPE [VALUE]",
        "Announces or withdraws a missed event on \"UNS/Server\" (addItem(int,...) or\n"
        "removeItem(int,int)). TYPE is calls (0), messages (3), or an item type number; the\n"
        "second int of the message is VALUE, or TYPE again when VALUE is left out.",
        Sim::runNotify },
    { "call", "call start|end", "Starts or ends a voice call (InCall 1 or 0).", Sim::runCall },
    { "airplane", "airplane on|off", "Switches airplane mode (Airplane 1 or 0).",
        Sim::runAirplane },
    { "bluetooth", "bluetooth on|off",
        "Switches the Bluetooth radio (Bluetooth 1 or 0) as the phone's Bluetooth service does:\n"
        "on creates the marker file /tmp/BT.on, off removes it.",
        Sim::runBluetooth },
    { "memory", "memory FREE_KB [SWAP_KB]",
        "Sets the phone's free memory (free and buffers, as the idle screen counts them) and free\n"
        "swap, in kB, in its /proc/meminfo; the system figures show them at the next clock tick.\n"
        "The demo phone starts with 13312 kB free and no swap.",
        Sim::runMemory },
    { "keypadlock", "keypadlock on|off",
        "Sets the platform's own keypad lock (KeypadLock 1 or 0) and sends keypadLockChanged(int)\n"
        "to every application on its \"EZX/Platform/\" channel, which redraws its screen. The\n"
        "idle screen unlocks when the platform's lock it locked with ends.",
        Sim::runKeypadLock },
    { "hardkey", "hardkey CODE STATE",
        "Broadcasts keyMsg(int,int) on \"/hardkey/bc\": CODE is a Qt 2 key code in decimal or 0x\n"
        "hex (0x1035 is the voice key), STATE is 1 for press and 0 for release.",
        Sim::runHardkey },
    { "app", "app start|stop NAME",
        "start: runs a simulated application NAME with a receiver on \"EZX/Application/NAME\".\n"
        "It first prints and removes the messages queued for it in /tmp/qcop-msg-NAME, then\n"
        "prints what it gets, and exits on quit() or when interrupted.\n"
        "stop: sends quit() to the running application NAME and waits for it to go.",
        Sim::runApp },
    { "player", "player start|stop|track PATH",
        "A simulated Rockbox. start: runs it on \"EZX/Application/rockboxui.portrait\" and\n"
        "\"EZX/Application/SDL\", tells the idle screen UPDATE_MUSIC, prints the control messages\n"
        "it gets, and exits on quit() (player stop, busybox killall) or when interrupted; it\n"
        "stays in the foreground until then (add '&' to go on in the same shell). It plays the\n"
        "track it played last, or the card's first one; RIGHT and LEFT from the idle screen go\n"
        "to the next and the previous track of that folder.\n"
        "track: the running player plays PATH, a phone path (/mmc/mmca1/Music/...) or in\n"
        "Rockbox's own naming (/MMC/... the card, /Phone/... the phone): the first line of\n"
        "/tmp/rbcurrent, then UPDATE_MUSIC. What the player prints names the phone's paths.\n"
        "stop: closes the running player, then tells the idle screen UPDATE_SCREEN.",
        Sim::runPlayer },
    { "key", "key NAME [--long] [--app NAME]",
        "Presses and releases a phone key in the application in front (the one the phone's\n"
        "window server has in front, or Sorbenix, unless --app names another), through\n"
        "key(int,int,int) on its \"EZX/Platform/\" channel. NAME is a\n"
        "Qt key name without \"Key_\": RETURN, ENTER, LEFT, UP, RIGHT, DOWN, PRIOR, NEXT,\n"
        "F1..F35, 0..9, ASTERISK, NUMBERSIGN, or SOFTLEFT and SOFTRIGHT for the soft keys;\n"
        "the PC key table's ESCAPE (the cancel key), PAGEUP, PAGEDOWN, * and # work too.\n"
        "--long holds the key: six auto-repeated presses come between press and release.",
        Sim::runKey },
    { "screenshot", "screenshot FILE [--app NAME] [--wait MS]",
        "Asks for a 240 x 320 PNG of what the phone shows and waits (up to MS milliseconds,\n"
        "5000 unless given) until FILE is written; prints its absolute path. While the phone's\n"
        "window server runs that is its composed screen, with the program in front; --app NAME\n"
        "asks that application alone (--app Sorbenix: the idle screen).",
        Sim::runScreenshot },
    { "theme", "theme NAME",
        "Switches to the theme folder NAME beside the current one (THEME_GROUP_LOG/CurrentSkin\n"
        "of /ezxlocal/download/appwrite/setup/ezx_theme.cfg) and sends signalThemeChange() to\n"
        "every application on its \"EZX/Platform/\" channel.",
        Sim::runTheme },
    { "language", "language CODE",
        "Sets the phone's language (SYS_SYSTEM_SET/LanguageType of\n"
        "/ezxlocal/download/appwrite/setup/ezx_system.cfg), for example en-us, and sends\n"
        "signalLanguageChange() to every application on its \"EZX/Platform/\" channel.",
        Sim::runLanguage },
    { "idle", "idle [--app NAME]",
        "Asks the application in front to return to idle: askReturnToIdle(int) with 1. The idle\n"
        "screen then drops its shortcut highlight and redraws the bar; the popups and dialogs it\n"
        "shows remain, for F2 to close one at a time.",
        Sim::runIdle },
    { "clock", "clock set \"YYYY-MM-DD HH:MM:SS\" [--run] | clock real",
        "set: freezes the phone's clock at a local time (years 1970 to 9999), or with --run\n"
        "lets it run from there.\n"
        "real: the phone's clock follows the PC's again. Every program of the phone sees it.",
        Sim::runClock },
    { "record", "record FILE [--app NAME] [--restart] [--force]",
        "Asks the idle screen to return to its start-up state (with --restart, restarts it), then\n"
        "writes the phone's session to FILE until interrupted (Ctrl-C): a header with the phone's\n"
        "state at the start (its state keys, clock, theme, language, the idle screen's skin and\n"
        "the phone's profile, as 'profile save' writes it),\n"
        "then one line per QCop message on the bus, with its time in seconds, its side (in: from\n"
        "the user or another program, out: from the idle screen, serve: from the simulator's\n"
        "server), channel, message and data in the notation of send, and one line per change of\n"
        "the phone's state. Every line is on disk once written. The idle screen is Sorbenix\n"
        "unless --app names another; FILE must be new unless --force. docs/sessions.md\n"
        "describes the format.",
        Sim::runRecord },
    { "replay", "replay FILE [--speed N|--as-fast-as-possible] [OPTION...]",
        "Plays a recorded session and compares what the idle screen says with the recording:\n"
        "prints one line per difference (missing, extra, changed data; with a speed also early\n"
        "or late) and exits 0 when there is none, 1 otherwise, 2 on a bad session file, naming\n"
        "its first bad line. The in lines are sent at their times, on a phone of its own: a\n"
        "private bus and a copy of the demo phone with the session's starting state, its\n"
        "profile and the clock frozen. A launch's UUID is shown with its application's name.\n"
        "  --speed N              N times as fast as recorded (1 unless given)\n"
        "  --as-fast-as-possible  each line once the idle screen has answered the ones before\n"
        "  --tolerance MS         how early or late an answer may come (1000 unless given)\n"
        "  --root DIR             a copy of the phone in DIR instead of the demo phone\n"
        "  --live                 on the running phone, as it is\n"
        "  --screenshot-at T PNG  saves what the phone shows at T seconds of the recording",
        Sim::runReplay },
    { "profile", "profile save FILE [--with-skin] [--force] | restore FILE | diff A B | show [A]",
        "A phone's idle-screen setup as one text file: the idle screen's settings (shortcuts,\n"
        "buttons, screen options, wallpaper, skin) and the system settings it reads (time and\n"
        "date format, theme, language, alert profile); no phone numbers, messages or notes.\n"
        "  save FILE     writes the phone's profile (a skin that is not shipped by name, or its\n"
        "                files too with --with-skin); FILE must be new unless --force\n"
        "  restore FILE  writes it into the phone, each file in one atomic change; the running\n"
        "                idle screen follows. Prints what changed. A bad profile is refused,\n"
        "                naming its line (exit 2), and nothing is written\n"
        "  diff A B      one line per difference (\"shortcut 3: Contacts → Camera\"); exit 1\n"
        "                when they differ\n"
        "  show [A]      the setup, one line per setting\n"
        "A and B are profile files, or 'phone' for the running phone (the default of show).",
        Sim::runProfile },
    { "skin", "skin check DIR|NAME",
        "Checks a skin folder: its settings.cfg (headers, groups, keys, values, positions on\n"
        "the screen) and the pictures the settings need. Prints one line per finding, with the\n"
        "file, line, [GROUP] and key, and exits 1; a good skin prints one 'ok' line. A NAME\n"
        "without '/' that is no folder here is a skin of the program directory (screen/NAME).\n"
        "A skin that does not exist is a bad argument (exit 2). docs/skins.md describes every key.",
        Sim::runSkin },
    { "keymap", "keymap KMAP QMAP",
        "Turns a console key map (the loadkeys format of the packaged keypad.kmap, its plain\n"
        "table of \"keycode N = SYMBOL\" lines) into QMAP, the key map file that Qt's evdev\n"
        "keyboard takes as QT_QPA_EVDEV_KEYBOARD_PARAMETERS=DEVICE:keymap=QMAP. A line it\n"
        "cannot read is named with its number (exit 1).",
        Sim::runKeyMap },
    { "reload", "reload [--app NAME]",
        "Asks the idle screen (Sorbenix unless --app names another) to lay the desktop out\n"
        "again from its settings and its skin, as after the screen options. The idle screen\n"
        "also does it by itself within a second of a change to those files.",
        Sim::runReload },
    { "private",
        "private [--root DIR] [--clock TIME] [--no-idle-screen|--no-serve] -- PROGRAM [ARG...]",
        "Runs PROGRAM on a private phone of its own: a copy of the demo phone (or of --root DIR)\n"
        "on a bus of its own, with ezxphone serve and the idle screen ready on it and the clock\n"
        "set to TIME (\"YYYY-MM-DD HH:MM:SS\") first. PROGRAM finds the phone in EZX_ROOT and\n"
        "DBUS_SESSION_BUS_ADDRESS, so the other verbs it runs drive that phone, and the idle\n"
        "screen's process id and the file of what it prints in EZX_IDLE_SCREEN_PID and\n"
        "EZX_IDLE_SCREEN_ERRORS. When it ends,\n"
        "the phone stops and its folder goes; the exit status is PROGRAM's. A private phone\n"
        "ends with its owner, however that ends; the next one removes what a killed one left.\n"
        "--no-idle-screen leaves the idle screen out, --no-serve serve too: for a program that\n"
        "starts them itself (a benchmark measuring them) on the phone's bus.",
        Sim::runPrivate },
    { "gallery",
        "gallery [SKIN|DIR|standard ...] --out DIR [--verify GOLDEN|--record GOLDEN]\n"
        "        [--theme NAME]... [--language CODE]... [--only PATTERN]... [--jobs N]\n"
        "        [--phone DIR] [--profile FILE]",
        "Pictures every state of the idle screen (the standard layout in each bar position and\n"
        "style, each skin, the music player, the options menu, the lock, the popups, the own\n"
        "menu and the settings dialogs) in every theme and language, each on a private phone of\n"
        "its own: a copy of the demo phone (or of --phone DIR, keeping that phone's idle-screen\n"
        "settings: its bar, wallpaper and skin) with its own bus, the clock frozen at\n"
        "2026-04-03 09:30:00; --profile FILE puts a saved profile on each phone first. Without\n"
        "--live, the phone ./run shows is never touched.\n"
        "Writes one 240 x 320 PNG per state into DIR, named STATE_THEME_LANGUAGE.png, and\n"
        "DIR/index.html, a contact sheet to open in a browser. SKIN is a skin of the program\n"
        "directory, DIR a skin folder anywhere, standard the standard layout and the states\n"
        "over it; without any, all of them. --theme, --language and --only (a file-name\n"
        "pattern with * and ?) narrow the choice; --jobs sets how many phones run at once. A\n"
        "state that a desktop cannot reach (album art on a skin without any) is skipped and\n"
        "listed.\n"
        "--record GOLDEN writes the pictures into GOLDEN as well. --verify GOLDEN compares each\n"
        "picture with GOLDEN/NAME.png and writes DIR/report.html with the expected, actual and\n"
        "difference pictures (changed pixels in magenta) of each one that differs; it exits 1\n"
        "when any differs or is missing, 0 when all match.\n"
        "--live takes the pictures on the running phone instead (the one the other verbs\n"
        "find), one state after another with the state's settings over the phone's own, and\n"
        "puts its settings, theme, language and clock back at the end.",
        Sim::runGallery },
};

// Looks the word up from the top of the table and returns the row, or nullptr when there is none.
// The whole name must match, case included: "Send" and "sen" are both unknown. The row belongs to
// the table and is not to be freed.
const Verb *findVerb(const QString &name)
{
    // The loop variable must be a reference: the address returned is then that of the table's row.
    // With a copy it would point to an object that is gone after the return.
    for (const Verb &verb : Verbs) {
        if (name == QLatin1String(verb.name))
            return &verb;
    }
    return nullptr;
}

// Verbs that only speak on the bus or read host files: they run without a device root.
bool needsPhoneFiles(const QString &verb)
{
    // Built at the first call and kept. A verb that both speaks on the bus and touches the phone's
    // files stays out of the list: slider sends a message but also writes the phone state, and
    // theme changes a settings file. keymap is in it because its two paths are used as given,
    // without the phone's folder.
    static const QStringList busOnly = { QStringLiteral("send"), QStringLiteral("watch"),
        QStringLiteral("lcd"), QStringLiteral("notify"), QStringLiteral("hardkey"),
        QStringLiteral("key"), QStringLiteral("screenshot"), QStringLiteral("idle"),
        QStringLiteral("reload"), QStringLiteral("keymap") };
    // A verb not listed counts as needing the files, so forgetting to list one asks for a phone
    // too many and does not let a verb run without the files it uses.
    return !busOnly.contains(verb);
}

// Verbs that choose their phone themselves: the gallery and a replay bring phones of their own
// unless told --live, and private always does; the skin check reads skin folders only and
// needs no phone at all; a profile compares files without any phone.
bool choosesItsPhone(const QString &verb)
{
    // A yes here makes main() skip findPhone() altogether, and needsPhoneFiles() is then not asked
    // either. This matters because it would answer yes for these verbs too, which are not in its
    // list.
    return verb == QLatin1String("gallery") || verb == QLatin1String("replay")
        || verb == QLatin1String("private") || verb == QLatin1String("skin")
        || verb == QLatin1String("profile");
}

// Used for the first word and, as the test given to any_of(), for each argument after the verb.
// The bare word "help" is left out on purpose of the second use: in "app start help" it is an
// application's name. main() accepts it in the first place only.
bool isHelp(const QString &arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

// The caller picks the stream: standard output when the text was asked for, standard error when it
// answers a call without a verb, so that a script reading the output does not take it for a
// result.
void printUsage(std::FILE *to)
{
    std::fputs("Usage: ezxphone VERB [ARG...]\n"
               "The phone simulator: plays the phone platform and drives the phone.\n\n",
        to);
    // The usage text is passed as an argument and not as the format, so a percent sign in it would
    // print as itself. Only the first line gets the indentation from here; further lines of a
    // usage text bring their own.
    for (const Verb &verb : Verbs)
        std::fprintf(to, "  ezxphone %s\n", verb.usage);
    // The numbers named in this text are a promise to scripts; the verbs and the early returns in
    // main() have to keep to them. fputs() adds no line break, so the text ends with its own.
    std::fputs("\n'ezxphone VERB --help' describes a verb. The phone's files live under EZX_ROOT; "
               "without\n"
               "it, or without a session bus, ezxphone talks to the phone that ./run started (it\n"
               "says so on standard error), else uses the phone ./run seeded, never the host's /.\n"
               "Exit status: 0 done, 1 something needed is missing (no bus, nobody answers),\n"
               "2 bad arguments.\n",
        to);
}

// Goes to standard output, since it is only printed on request. It needs nothing but the table
// row, which is why it works without a phone or a bus.
void printVerbHelp(const Verb &verb)
{
    std::printf("Usage: ezxphone %s\n%s\n", verb.usage, verb.help);
}

} // namespace

// Decides in a fixed order: no verb, general help, unknown verb, help for a verb, the phone, and
// last the verb itself. The questions that need nothing from outside come first, so help and
// spelling mistakes are answered even where no phone can be found.
int main(int argc, char **argv)
{
    // Must exist before arguments() is read, and stays alive until the verb has returned. Verbs
    // that wait for messages, such as watch and app start, run the event loop themselves with
    // QCoreApplication::exec(); it is not started here.
    QCoreApplication app(argc, argv);
    // Warnings quote settings files and bus messages: never raw onto the terminal.
    Ezx::installPrintableMessages();
    // The first entry is the program's own name and is dropped. What remains is the verb followed
    // by its arguments.
    QStringList args = app.arguments().mid(1);
    // Has to come before takeFirst(), which may not be called on an empty list. A call without a
    // verb counts as a bad call, so it ends with ExitUsage although it prints the same text as
    // --help.
    if (args.isEmpty()) {
        printUsage(stderr);
        return Sim::ExitUsage;
    }
    // Takes the verb out of the list, so that what is left is exactly what the run functions
    // expect: for "ezxphone app start Foo" they get "start" and "Foo".
    const QString name = args.takeFirst();
    if (isHelp(name) || name == QLatin1String("help")) {
        printUsage(stdout);
        return Sim::ExitOk;
    }
    // Looked up before the arguments are searched for --help, because there is no text to print
    // for an unknown verb: "ezxphone foo --help" is reported as an unknown verb.
    const Verb *verb = findVerb(name);
    // The first argument of usageError() is normally the verb that complains. It is empty here,
    // since no verb was recognised. After this test the pointer can be used without another check.
    if (!verb)
        return Sim::usageError(QString(), QStringLiteral("unknown verb '%1'").arg(name));
    // Only a whole argument asks for help: "str:--help" is data.
    if (std::any_of(args.cbegin(), args.cend(), isHelp)) {
        // Printed in place of running the verb, whatever the other arguments are; they are not
        // checked first. "ezxphone slider sideways --help" shows the help and reports no bad word.
        printVerbHelp(*verb);
        return Sim::ExitOk;
    }
    // Finding the phone comes before the verb runs, since the verbs build their file paths and
    // reach the bus on the strength of it. Three cases: "state" asks for a phone with its files,
    // "send" asks with needsPhoneFiles() false, and "skin" does not ask at all. If findPhone()
    // says no, the verb is not started and nothing has been changed by it.
    if (!choosesItsPhone(name) && !Sim::findPhone(name, needsPhoneFiles(name)))
        return Sim::ExitFailed;
    // The verb's result is passed on unchanged as the exit code. For verbs that stay in the
    // foreground, this call lasts as long as they run.
    return verb->run(args);
}
