/*
 * Carries out a small set of command lines with file operations, bus requests and child processes.
 * run() first compares the text with the one fixed lookup line; any other text goes through
 * parse(), which yields a Line or nothing, and then dispatch(), which picks a handler by the first
 * word. Each handler checks the shape of its Line and its paths before it acts, and answers
 * Unrecognised when they do not fit. Phone paths become host paths through devicePath() just
 * before use.
 */
#include "shell.h"

#include "devicefile.h"
#include "devicepath.h"
#include "phonestate.h"
#include "platformserver.h"
#include "qcopchannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLoggingCategory>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/prctl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcShell, "ezx.shell", QtInfoMsg)

namespace Ezx::Shell {

namespace {

// The program's one line that a real phone pipes through ps, grep, sed and awk.
constexpr char PhonePidLookup[]
    = "num=`ps | grep -i \"phone\" | sed -e '/grep/d' | awk '{ print $1 }'`; "
      "echo \"PID = $num\" >> /tmp/pid";
constexpr char PidFile[] = "/tmp/pid";

// Outside double quotes these would mean shell syntax that is not carried out here.
constexpr char Refused[] = ";|<$`'\\()*?[]{}~#";

// A command line taken apart: words, then an optional redirection and an optional "&".
struct Line
{
    QStringList words;
    QString redirect; // "", ">" or ">>"
    QString target;
    bool background = false;
};

// Works in two steps: characters become tokens, then the tokens must come in the order words,
// redirection, "&". For example, echo "a b" >> /tmp/x gives the words echo and a b, the redirect
// >> and the target /tmp/x.
std::optional<Line> parse(const QString &text)
{
    struct Token
    {
        QString text;
        // Set for an unquoted operator, so that a quoted ">" among the words stays plain text.
        bool op = false;
    };
    QList<Token> tokens;
    Token current;
    bool inToken = false;
    bool inQuote = false;
    const auto flush = [&] {
        if (inToken)
            tokens.append(current);
        current = Token();
        inToken = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuote) {
            if (c == QLatin1Char('"'))
                inQuote = false;
            else
                current.text += c;
        } else if (c == QLatin1Char('"')) {
            inQuote = true;
            // Set at the quote itself, so that "" still yields an empty word. Quoted and unquoted
            // parts that touch form one word: a"b c"d gives ab cd.
            inToken = true;
        } else if (c.isSpace()) {
            flush();
        } else if (c == QLatin1Char('>') || c == QLatin1Char('&')) {
            flush();
            const bool append = c == QLatin1Char('>') && i + 1 < text.size()
                && text.at(i + 1) == QLatin1Char('>');
            tokens.append({ append ? QStringLiteral(">>") : QString(c), true });
            if (append)
                ++i;
        } else if (c.unicode() < 128 && std::strchr(Refused, c.toLatin1())) {
            // A NUL character ends up here too, since strchr() also finds the terminator.
            // Characters from 128 up skip the test, because toLatin1() has no proper value for
            // many of them.
            return std::nullopt;
        } else {
            current.text += c;
            inToken = true;
        }
    }
    if (inQuote)
        return std::nullopt;
    flush();

    Line line;
    qsizetype i = 0;
    while (i < tokens.size() && !tokens.at(i).op)
        line.words.append(tokens.at(i++).text);
    if (i < tokens.size() && tokens.at(i).text != QLatin1String("&")) {
        line.redirect = tokens.at(i++).text;
        // A redirection needs a word right after it, so "> >" with a space, or "> &", is refused.
        if (i >= tokens.size() || tokens.at(i).op)
            return std::nullopt;
        line.target = tokens.at(i++).text;
    }
    if (i < tokens.size() && tokens.at(i).text == QLatin1String("&")) {
        line.background = true;
        ++i;
    }
    // Leftover tokens mean a second redirection, a word after the target or something behind the
    // "&".
    if (i != tokens.size() || line.words.isEmpty())
        return std::nullopt;
    return line;
}

// An absolute phone path that stays inside the device root.
bool isPhonePath(const QString &path)
{
    // Only a whole component ".." is refused: /a/../b fails, /a..b passes. An empty path fails for
    // want of the leading slash.
    return path.startsWith(QLatin1Char('/'))
        && !path.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

bool arePhonePaths(const QStringList &paths)
{
    // True for an empty list, so callers check the number of words themselves.
    return std::all_of(paths.cbegin(), paths.cend(), isPhonePath);
}

// No file the program's lines copy is near this size.
constexpr qint64 MaxCopySize = 64 * 1024 * 1024;

bool writeFile(const QString &phonePath, const QByteArray &data, bool append)
{
    const QString path = devicePath(phonePath);
    if (append) {
        const int fd = DeviceFile::openForAppending(path);
        bool written = fd >= 0;
        // write() may take only part of the data, so the loop goes on from where it stopped. Empty
        // data succeeds once the file is open.
        for (qsizetype at = 0; written && at < data.size();) {
            const ssize_t n = ::write(fd, data.constData() + at, size_t(data.size() - at));
            if (n < 0 && errno == EINTR)
                continue;
            written = n > 0;
            at += written ? n : 0;
        }
        // Saved first, because close() may overwrite errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!written)
            qCWarning(lcShell) << "cannot append to" << path << std::strerror(error);
        return written;
    }
    // Readers of the registry dump or the pid file see the old file or the whole new one.
    QString error;
    if (DeviceFile::replace(path, data, false, &error))
        return true;
    qCWarning(lcShell) << "cannot write" << path << error;
    return false;
}

int cat(const Line &line)
{
    const QStringList sources = line.words.mid(1);
    if (line.redirect != QLatin1String(">") || sources.isEmpty() || !arePhonePaths(sources)
        || !isPhonePath(line.target))
        return Unrecognised;
    QByteArray data;
    // All sources are read before the target is written, so the target may itself be one of them.
    // If none can be read, the target becomes an empty file and the result is still Ok.
    for (const QString &source : sources) {
        QByteArray part;
        if (DeviceFile::read(devicePath(source), part, MaxCopySize) == DeviceFile::Status::Ok)
            data += part;
    }
    return writeFile(line.target, data, false) ? Ok : Failed;
}

int cp(const Line &line)
{
    if (!line.redirect.isEmpty() || line.words.size() != 3 || !arePhonePaths(line.words.mid(1)))
        return Unrecognised;
    const QString source = devicePath(line.words.at(1));
    QByteArray data;
    // Unlike in cat(), an unreadable source is a failure here, and the target stays untouched.
    if (DeviceFile::read(source, data, MaxCopySize) != DeviceFile::Status::Ok) {
        qCWarning(lcShell) << "cannot read" << source;
        return Failed;
    }
    QString target = line.words.at(2);
    // With a directory as target the source's name is kept: cp /x/a.txt /y writes /y/a.txt.
    if (QFileInfo(devicePath(target)).isDir())
        target += QLatin1Char('/') + QFileInfo(line.words.at(1)).fileName();
    return writeFile(target, data, false) ? Ok : Failed;
}

int rm(const Line &line)
{
    const QStringList paths = line.words.mid(1);
    if (!line.redirect.isEmpty() || paths.isEmpty() || !arePhonePaths(paths))
        return Unrecognised;
    // One failed path does not stop the others from being removed, but it makes the whole result
    // Failed.
    int status = Ok;
    for (const QString &path : paths) {
        const QFileInfo info(devicePath(path));
        // Like rm without -r: files and links go, directories stay.
        if ((info.isDir() && !info.isSymLink()) || !QFile::remove(info.filePath())) {
            qCWarning(lcShell) << "cannot remove" << info.filePath();
            status = Failed;
        }
    }
    return status;
}

int echo(const Line &line)
{
    if (line.redirect.isEmpty() || !isPhonePath(line.target))
        return Unrecognised;
    // Words are joined by single spaces, so runs of white space survive only inside quotes.
    const QByteArray text = line.words.mid(1).join(QLatin1Char(' ')).toUtf8() + '\n';
    return writeFile(line.target, text, line.redirect == QLatin1String(">>")) ? Ok : Failed;
}

int busybox(const Line &line)
{
    if (!line.redirect.isEmpty() || line.words.size() != 3
        || line.words.at(1) != QLatin1String("killall") || line.words.at(2).isEmpty())
        return Unrecognised;
    PlatformServer::request("killall(QString)", PlatformServer::stringArg(line.words.at(2)));
    // request() reports nothing back, so Ok means only that the message was handed over.
    return Ok;
}

// A helper left running stays this program's child, in its process group, and is killed when
// this program ends, however it ends (the kernel's parent-death signal): a detached one would
// run on after the phone it was started on is gone.
bool startInBackground(const QString &program)
{
    // A helper may speak to us at once: our receivers are registered before it starts.
    QCopChannel::awaitRegistrations();
    QCoreApplication *app = QCoreApplication::instance();
    // With no application object to own a QProcess, the helper starts detached and is not tied to
    // this program's end.
    if (!app)
        return QProcess::startDetached(program, {}, deviceRoot());
    auto *process = new QProcess(app);
    process->setProgram(program);
    process->setWorkingDirectory(deviceRoot());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // Runs in the child between fork and exec. The parent's id is taken beforehand: if the parent
    // died before prctl() took effect, no signal would come, so a changed getppid() ends the child
    // at once.
    process->setChildProcessModifier([parent = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    if (!process->waitForStarted()) {
        qCWarning(lcShell) << "helper failed" << program << process->errorString();
        // finished() is not emitted for a process that never started, so deleteLater() would not
        // run.
        delete process;
        return false;
    }
    return true;
}

int helper(const Line &line)
{
    if (!line.redirect.isEmpty() || line.words.size() != 1 || !isPhonePath(line.words.at(0)))
        return Unrecognised;
    const QString program = devicePath(line.words.at(0));
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        qCWarning(lcShell) << "no helper program" << line.words.at(0) << "on the phone" << program;
        return NotFound;
    }
    if (line.background)
        return startInBackground(program) ? Ok : Failed;
    QCopChannel::awaitRegistrations();
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(deviceRoot());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    // Waits without a time limit and blocks the caller until the helper ends.
    if (!process.waitForStarted() || !process.waitForFinished(-1)) {
        qCWarning(lcShell) << "helper failed" << program << process.errorString();
        return Failed;
    }
    // A helper that crashed has no meaningful exit code and counts as Failed.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : int(Failed);
}

int appendPhonePid()
{
    // PhonePid has no default at rest, so a missing entry gives an empty id and the line "PID = ".
    const QString pid = PhoneState::text(PhoneState::PhonePid);
    const QByteArray line = "PID = " + pid.toUtf8() + '\n';
    return writeFile(QLatin1String(PidFile), line, true) ? Ok : Failed;
}

struct Command
{
    const char *name;
    // Gets the whole Line, with the command's name still as its first word.
    int (*carryOut)(const Line &);
};

constexpr Command Commands[] = {
    { "cat", cat },
    { "cp", cp },
    { "rm", rm },
    { "echo", echo },
    { "busybox", busybox },
};

int dispatch(const Line &line)
{
    const QString &name = line.words.first();
    if (name.startsWith(QLatin1Char('/')))
        return helper(line);
    // Only helpers may run in the background: "cp /a /b &" is refused before any file is touched.
    if (line.background)
        return Unrecognised;
    for (const Command &command : Commands) {
        if (name == QLatin1String(command.name))
            return command.carryOut(line);
    }
    return Unrecognised;
}

} // namespace

int run(const QString &line)
{
    qCDebug(lcShell) << "run" << line;
    // Must come before parse(), which would refuse this line for its backquotes, pipes and
    // semicolon. Apart from white space at the ends, the text has to match exactly.
    if (line.trimmed() == QLatin1String(PhonePidLookup))
        return appendPhonePid();
    const std::optional<Line> parsed = parse(line);
    const int status = parsed ? dispatch(*parsed) : int(Unrecognised);
    if (status == Unrecognised)
        qCWarning(lcShell) << "unrecognised command line, nothing done:" << line;
    return status;
}

} // namespace Ezx::Shell
