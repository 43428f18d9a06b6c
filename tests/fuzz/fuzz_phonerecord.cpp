// The phone record that ./run leaves for ezxphone, on any bytes: whatever it says, ezxphone
// never takes the host's "/" for the phone. This process calls itself "ezxphone", so a record
// naming its pid passes for a running simulator. Input: one byte (odd: the record names this
// process as its simulator), then the record.

#include "fuzzcheck.h"
#include "phonefinder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static QTemporaryDir runtime;
    static const bool ready = [] {
        ::prctl(PR_SET_NAME, "ezxphone", 0, 0, 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString records = runtime.filePath(QStringLiteral("sorbenix"));
        return QDir().mkpath(records) && ::chmod(QFile::encodeName(records).constData(), 0700) == 0;
    }();
    FUZZ_CHECK(ready);
    QByteArray record(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 1)
        record = "[PHONE]\nServePid = " + QByteArray::number(::getpid()) + '\n' + record;
    QFile file(Sim::phoneRecordPath());
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    file.write(record);
    file.close();

    qunsetenv("EZX_ROOT");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // What ezxphone says of the record is not the point here.
    const int err = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    Sim::findPhone(QStringLiteral("state"), true);
    ::dup2(err, 2);
    ::close(err);
    ::close(null);
    const QString root = qEnvironmentVariable("EZX_ROOT");
    FUZZ_CHECK(root.isEmpty() || (!QDir::isRelativePath(root) && QDir::cleanPath(root) != "/"));
    return 0;
}
