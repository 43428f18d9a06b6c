// The player's "/tmp/rbcurrent" on any bytes: the track's line, its folder on the phone and
// its name. The folder the covers are looked up in never leaves the phone.
// Input: the file.

#include "devicepath.h"
#include "fuzzcheck.h"
#include "trackpath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir phone;
    static const bool rooted = [] {
        qputenv("EZX_ROOT", QFile::encodeName(phone.path()));
        return QDir(phone.path()).mkpath(QStringLiteral("tmp"));
    }();
    FUZZ_CHECK(rooted);
    QFile file(phone.filePath(QStringLiteral("tmp/rbcurrent")));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    const QString line = TrackPath::nowPlaying();
    FUZZ_CHECK(!line.contains(QLatin1Char('\n')));
    const QString folder = TrackPath::mapRoot(TrackPath::directory(line));
    const QString host = Ezx::devicePath(folder);
    FUZZ_CHECK(host.isEmpty() || host.startsWith(Ezx::deviceRoot()));
    const QString name = TrackPath::trackName(line);
    FUZZ_CHECK(name.size() <= line.size());
    return 0;
}
