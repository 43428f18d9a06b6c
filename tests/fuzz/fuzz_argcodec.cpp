// ezxphone's typed arguments on any text: an argument list is encoded or refused with a
// reason, and a number it reads is the number it wrote. Input: the arguments, separated by
// NUL bytes.

#include "argcodec.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList args;
    for (const QByteArray &part : input.split('\0'))
        args.append(QString::fromUtf8(part));
    QString error;
    const std::optional<QByteArray> encoded = Sim::encodeArgs(args, &error);
    FUZZ_CHECK(encoded.has_value() == error.isEmpty());
    for (const QString &arg : std::as_const(args)) {
        if (const std::optional<qint32> n = Sim::parseInt(arg)) {
            FUZZ_CHECK(Sim::parseInt(QString::number(*n)) == n);
            FUZZ_CHECK(Sim::parseInt(QStringLiteral("0x") + QString::number(quint32(*n), 16)) == n);
        }
    }
    return 0;
}
