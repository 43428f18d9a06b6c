// Heap taken by one parsed settings file, for files of many small groups (a registry dump a
// memory card could bring) and of few large ones (the idle screen's own settings).

#include "zconfig.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>

namespace {

size_t allocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void measure(const char *name, const QByteArray &text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.cfg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return;
    file.close();
    const size_t before = allocatedBytes();
    const ZConfig config(path);
    const size_t used = allocatedBytes() - before;
    QStringList groups;
    config.getGroupsKeyList(groups);
    std::printf("%-28s %9lld bytes, %7lld groups: %10zu bytes parsed (%.1f x the file)\n", name,
        qlonglong { text.size() }, qlonglong { groups.size() }, used,
        double(used) / double(text.size()));
}

} // namespace

int main()
{
    QByteArray small;
    for (int i = 0; i < 200000; ++i)
        small += "[App" + QByteArray::number(i) + "]\nName = n" + QByteArray::number(i) + '\n';
    measure("200 000 one-key groups", small);

    QByteArray large;
    for (int g = 0; g < 20; ++g) {
        large += "[Group" + QByteArray::number(g) + "]\n";
        for (int k = 0; k < 500; ++k)
            large += "Key" + QByteArray::number(k) + " = value of key " + QByteArray::number(k)
                + '\n';
    }
    measure("20 groups of 500 keys", large);
    return 0;
}
