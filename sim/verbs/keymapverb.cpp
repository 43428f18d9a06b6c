// keymap: the keypad's console key map made into the .qmap that Qt's evdev keyboard loads.

#include "console.h"
#include "keymapfile.h"
#include "verbs.h"

#include <QFile>
#include <QSaveFile>

namespace Sim {

int runKeyMap(const QStringList &args)
{
    const QString verb = QStringLiteral("keymap");
    if (args.size() != 2 || args.at(0).isEmpty() || args.at(1).isEmpty())
        return usageError(verb, QStringLiteral("needs KMAP QMAP"));
    QFile in(args.at(0));
    if (!in.open(QIODevice::ReadOnly))
        return failure(
            verb, QStringLiteral("cannot read %1: %2").arg(args.at(0), in.errorString()));
    QString error;
    // The whole key map is parsed before the output is opened. A bad line therefore leaves an
    // existing QMAP as it was.
    const std::optional<QList<KeyMapFile::Key>> keys = KeyMapFile::parse(in.readAll(), &error);
    if (!keys)
        return failure(verb, QStringLiteral("%1: %2").arg(args.at(0), error));
    // QSaveFile writes to a temporary file and puts it in the place of QMAP at commit(). If
    // opening, writing or committing fails, the old file remains, and a reader never meets a
    // half-written map. The steps are joined with ||, so the first failure skips the rest.
    QSaveFile out(args.at(1));
    if (!out.open(QIODevice::WriteOnly) || out.write(KeyMapFile::toQmap(*keys)) < 0
        || !out.commit())
        return failure(
            verb, QStringLiteral("cannot write %1: %2").arg(args.at(1), out.errorString()));
    printLine(QStringLiteral("keymap: %1 keys into %2").arg(keys->size()).arg(args.at(1)));
    return ExitOk;
}

} // namespace Sim
