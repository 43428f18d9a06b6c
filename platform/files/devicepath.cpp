#include "devicepath.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <cstdlib>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDevice, "ezx.files")

namespace Ezx {

namespace {

// Each refused path is warned about once; a file full of them does not flood the log.
constexpr qsizetype MaxWarned = 256;

void warnRefused(const QString &phonePath)
{
    static QMutex mutex;
    static QSet<QString> warned;
    QMutexLocker lock(&mutex);
    if (warned.size() >= MaxWarned || warned.contains(phonePath))
        return;
    warned.insert(phonePath);
    qCWarning(lcDevice) << "refused a path that leaves the phone:" << phonePath;
}

} // namespace

namespace {

// Where EZX_ROOT was found in the environment, so that asking again costs a few comparisons:
// setenv() and unsetenv() put a new string in the variable's slot or move the slots, and
// adding a variable fills the slot after the last one.
struct RootVariable
{
    char **environment = nullptr;
    qsizetype slot = -1; // EZX_ROOT's slot; -1: not set, count and last tell
    const char *entry = nullptr;
    qsizetype count = 0;
    const char *last = nullptr;
    QString root;

    bool unchanged() const
    {
        if (root.isNull() || environ != environment || !environ)
            return false;
        if (slot >= 0)
            return environ[slot] == entry;
        return environ[count] == nullptr && (count == 0 || environ[count - 1] == last);
    }

    void read()
    {
        environment = environ;
        slot = -1;
        entry = nullptr;
        count = 0;
        QByteArray value;
        for (char **e = environ; e && *e; ++e, ++count) {
            if (qstrncmp(*e, "EZX_ROOT=", 9) == 0) {
                slot = count;
                entry = *e;
                value = QByteArray(*e + 9);
            }
        }
        last = count > 0 ? environ[count - 1] : nullptr;
        root = QFile::decodeName(value);
        if (root.isEmpty())
            root = QStringLiteral("/");
        else if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
    }
};

} // namespace

QString deviceRoot()
{
    // Every phone path asks for the root: the variable is read once, and again only when the
    // environment changed.
    thread_local RootVariable variable;
    if (!variable.unchanged())
        variable.read();
    return variable.root;
}

QString normalisedPhonePath(const QString &phonePath)
{
    // Nearly every path is in normal form already: absolute, no "." or ".." part, no "//".
    if (phonePath.startsWith(QLatin1Char('/')) && !phonePath.contains(QLatin1String("/."))
        && !phonePath.contains(QLatin1String("//")) && !phonePath.contains(QChar(0)))
        return phonePath;
    if (phonePath.contains(QChar(0)))
        return QString();
    QStringList parts;
    for (const QStringView part : QStringView(phonePath).split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return QString();
            parts.removeLast();
            continue;
        }
        parts.append(part.toString());
    }
    QString clean = QLatin1Char('/') + parts.join(QLatin1Char('/'));
    // A folder stays a folder: callers append names to it.
    if (phonePath.endsWith(QLatin1Char('/')) && !parts.isEmpty())
        clean += QLatin1Char('/');
    return clean;
}

QString devicePath(const QString &phonePath)
{
    // A running screen maps the same few dozen paths on every tick: the answers are kept for
    // the root they were made under.
    constexpr qsizetype MaxKept = 256;
    thread_local QString keptRoot;
    thread_local QHash<QString, QString> kept;
    const QString root = deviceRoot();
    if (root != keptRoot) {
        kept.clear();
        keptRoot = root;
    }
    const auto known = kept.constFind(phonePath);
    if (known != kept.constEnd())
        return *known;

    const QString clean = normalisedPhonePath(phonePath);
    if (clean.isEmpty()) {
        warnRefused(phonePath);
        return QString();
    }
    const QString mapped = root == QLatin1String("/") ? clean : root + clean.mid(1);
    if (kept.size() >= MaxKept)
        kept.clear();
    kept.insert(phonePath, mapped);
    return mapped;
}

QString phonePathOf(const QString &hostPath)
{
    const QString root = deviceRoot();
    if (root == QLatin1String("/"))
        return hostPath;
    const QString clean = QDir::cleanPath(hostPath);
    const QString cleanRoot = QDir::cleanPath(root);
    if (clean == cleanRoot)
        return QStringLiteral("/");
    if (clean.startsWith(cleanRoot + QLatin1Char('/')))
        return clean.mid(cleanRoot.size());
    return QString();
}

} // namespace Ezx
