// The registry dump, the user menu tree and the language file on any bytes: the menu's model
// built from them (the main menu and each folder in it, down and up again) and the editor's
// application list. Input: the three files, separated by "\xff\xff".

#include "fuzzcheck.h"
#include "menumodel.h"
#include "registryapps.h"
#include "zconfig.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

QString written(const QTemporaryDir &dir, const char *name, const QByteArray &content)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    return path;
}

void checkShown(const Menu::Model &m)
{
    FUZZ_CHECK(m.menuCount == m.menuNames.size());
    FUZZ_CHECK(m.menuCount == m.menuIcons.size());
    FUZZ_CHECK(m.menuCount == m.menuActions.size());
    FUZZ_CHECK(m.menuCount == m.menuIds.size());
    FUZZ_CHECK(m.menuDepth >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> parts = input.split('\xff');
    QByteArrayList files { QByteArray(), QByteArray(), QByteArray() };
    int at = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // An empty part between two 0xff bytes moves on to the next file.
        if (parts[i].isEmpty() && at < 2 && i > 0) {
            ++at;
            continue;
        }
        files[at] += parts[i];
    }
    const ZConfig dump(written(dir, "dump", files[0]), false);
    const ZConfig tree(written(dir, "tree", files[1]), false);
    const ZConfig language(written(dir, "language", files[2]), false);
    const Menu::Sources sources { dump, tree, language };

    Menu::Model m;
    Menu::startMenu(m);
    Menu::loadFolder(m, QLatin1String(Menu::MainMenuId), sources);
    checkShown(m);
    const QStringList ids = m.menuIds;
    for (const QString &id : ids.mid(0, 16)) {
        Menu::loadFolder(m, Menu::EnterFolder(m, id), sources);
        checkShown(m);
        Menu::loadFolder(m, Menu::LeaveFolder(m), sources);
        checkShown(m);
    }
    for (const RegistryApps::Listed &app : RegistryApps::listed(dump).mid(0, 16))
        RegistryApps::choose(dump, app.name);
    return 0;
}
