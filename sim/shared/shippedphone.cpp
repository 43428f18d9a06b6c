/*
 * Prefers the installed folder, found relative to programDir, and otherwise returns the
 * compiled-in SORBENIX_DEMO_PHONE path without checking it.
 */
#include "shippedphone.h"

#include <QDir>
#include <QFileInfo>

namespace Sim {

QString shippedDemoPhone(const QString &programDir)
{
    const QString installed = programDir + QStringLiteral("/../../share/sorbenix/phone");
    if (QFileInfo(installed).isDir())
        return QDir(installed).absolutePath();
    return QStringLiteral(SORBENIX_DEMO_PHONE);
}

} // namespace Sim
