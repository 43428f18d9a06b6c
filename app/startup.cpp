/*
 * Prepares the files and keypad the desktop relies on, in independent steps that share no state.
 * Apart from the registry dump, which is made again on every call, each acting step first tests
 * whether it is needed and otherwise returns without effect.
 */
#include "startup.h"

#include "configfiles.h"
#include "devicefile.h"
#include "devicepath.h"
#include "keyboardlockclient.h"
#include "shell.h"
#include "utilstatus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Startup {

namespace {

bool isRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

} // namespace

QString appDirFrom(const QString &argv0)
{
    const int slash = argv0.lastIndexOf(QLatin1Char('/'));
    // "/opt/app/prog" gives "/opt/app/", while a bare "prog" gives an empty string.
    return slash < 0 ? QString() : argv0.left(slash + 1);
}

void dumpRegistry()
{
    QString line = QStringLiteral("cat");
    for (const char *source : Files::RegistrySources)
        line += QLatin1Char(' ') + QLatin1String(source);
    // The ">" truncates the previous dump, so old entries do not pile up.
    line += QLatin1String(" > ") + QLatin1String(Files::RegistryDump);
    Ezx::Shell::run(line);
}

void restoreConfiguration(const QString &appDir)
{
    const QString config = Ezx::devicePath(QLatin1String(Files::Config));
    // An existing configuration wins, so the backup cannot overwrite current settings.
    if (isRegularFile(config))
        return;
    QByteArray backup;
    if (Ezx::DeviceFile::read(appDir + QLatin1String(Files::Backup), backup, 1 << 24)
        != Ezx::DeviceFile::Status::Ok)
        return;
    // The folder may be missing along with the file, so it is made before the write.
    QDir().mkpath(QFileInfo(config).absolutePath());
    // Replaced, never written through a link planted in its place.
    Ezx::DeviceFile::replace(config, backup);
}

void unlockKeypad()
{
    if (UTIL_GetKeypadLockStatus() != 1)
        return;
    UTIL_KeyboardLockClient client;
    client.connectToServer();
    client.unlockKeyboard();
    client.disConnect();
}

void startWindowServerIfMarked()
{
    if (isRegularFile(Ezx::devicePath(QLatin1String(Files::WindowServerMarker))))
        Ezx::Shell::run(QStringLiteral("/usr/SYSqtapp/windowsserver/windowsserver&"));
}

} // namespace Startup
