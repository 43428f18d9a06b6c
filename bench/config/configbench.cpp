// Reading one key of a registry-dump-sized settings file: a new ZConfig for every read, as the
// idle screen does, against one parse of the file.

#include "zconfig.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <thread>

namespace {

constexpr int Lines = 4000;
constexpr int Reads = 1000;
constexpr int Runs = 5;

QByteArray registryDump(QByteArray *lookedUpGroup)
{
    QByteArray text;
    int lines = 0;
    for (int app = 0; lines < Lines; ++app) {
        const QByteArray id = QByteArray::number(0x10000000 + app * 7919, 16) + "-05c6-45aa-8938-"
            + QByteArray::number(0x630590000000LL + app, 16);
        if (app == 222)
            *lookedUpGroup = id;
        const QByteArray n = QByteArray::number(app);
        text += "[" + id + "]\n" + "Name = Application " + n + "\n" + "Type = 0\n"
            + "Exec = /usr/SYSqtapp/app" + n + "/app" + n + "\n" + "Icon = app" + n + "_std\n"
            + "BigIcon = app" + n + "_big\n" + "Directory = /usr/SYSqtapp/app" + n + "\n"
            + "Args = \n" + "GroupID = 2a58c0d6-05c6-45aa-8938-63059d41a4e9\n";
        lines += 9;
    }
    return text;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main()
{
    QTemporaryDir dir;
    QByteArray groupName;
    const QByteArray text = registryDump(&groupName);
    const QString group = QString::fromLatin1(groupName);
    const QString key = QStringLiteral("Exec");
    const QString expected = QStringLiteral("/usr/SYSqtapp/app222/app222");

    // Every run reads a file of its own, so each starts without a cached parse.
    for (int run = 0; run < 2 * Runs; ++run) {
        if (!writeFile(dir.filePath(QStringLiteral("AMmenu%1").arg(run)), text)) {
            std::fprintf(stderr, "cannot write the test file in %s\n", qPrintable(dir.path()));
            return 1;
        }
    }
    // Readers compare the bytes of a file changed within the last moments (the file system's
    // clock is coarse); a registry dump is read long after it was written.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    qint64 once = std::numeric_limits<qint64>::max();
    qint64 repeated = std::numeric_limits<qint64>::max();
    for (int run = 0; run < Runs; ++run) {
        const QString path = dir.filePath(QStringLiteral("AMmenu%1").arg(2 * run));
        QElapsedTimer timer;
        timer.start();
        const ZConfig config(path, false);
        const QString value = config.readEntry(group, key);
        once = std::min(once, timer.nsecsElapsed());
        if (value != expected) {
            std::fprintf(stderr, "wrong value: %s\n", qPrintable(value));
            return 1;
        }
    }
    for (int run = 0; run < Runs; ++run) {
        const QString path = dir.filePath(QStringLiteral("AMmenu%1").arg(2 * run + 1));
        QElapsedTimer timer;
        timer.start();
        int found = 0;
        for (int i = 0; i < Reads; ++i) {
            const ZConfig config(path, false);
            found += config.readEntry(group, key) == expected;
        }
        repeated = std::min(repeated, timer.nsecsElapsed());
        if (found != Reads) {
            std::fprintf(stderr, "wrong value in %d reads\n", Reads - found);
            return 1;
        }
    }

    const double ratio = double(repeated) / double(once);
    std::printf("file: %d lines, %lld bytes\n", Lines, qlonglong { text.size() });
    std::printf("parse once (one ZConfig, one read):   %10.3f ms\n", once / 1e6);
    std::printf("%d reads, a new ZConfig for each:   %10.3f ms\n", Reads, repeated / 1e6);
    std::printf("ratio: %.2f (target: under 3)\n", ratio);
    return 0;
}
