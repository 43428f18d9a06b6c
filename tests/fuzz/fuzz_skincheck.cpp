// A skin's settings.cfg through the skin check, on any bytes: no crash, and no finding shows a
// byte the terminal would obey. Input: the file.

#include "fuzzcheck.h"
#include "printable.h"
#include "skincheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir skin;
    FUZZ_CHECK(skin.isValid());
    QFile file(skin.filePath(QStringLiteral("settings.cfg")));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    for (const SkinCheck::Finding &finding : SkinCheck::check(skin.path())) {
        const QString text = finding.text();
        FUZZ_CHECK(Ezx::printable(text) == text);
    }
    return 0;
}
