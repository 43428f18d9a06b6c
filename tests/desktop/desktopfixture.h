#pragma once
// What the desktop's tests share: a temporary phone (EZX_ROOT) per test, a temporary program
// directory for the whole run (the application object's argv[0] points into it), and the
// program's own main(), which must build a ZApplication before any test runs.
//
// Use: a QObject test class, and DESKTOP_TEST_MAIN(TestClass) at the end of the file.
// Elements of the desktop are found by their names: screen.findChild<ZImage *>("slotImage1").

#include "../support/phonefixture.h"
#include "zconfig.h"

#include <memory>

namespace DesktopFixture {

using PhoneFixture::appDirectory;
using PhoneFixture::solidImage;
using PhoneFixture::writeFile;
using PhoneFixture::writeImage;

// One temporary phone; make a new one in init() and drop it in cleanup().
class Phone : public PhoneFixture::Phone
{
public:
    // Sets a key of the idle screen's configuration file.
    void config(const QString &group, const QString &key, const QString &value) const
    {
        ZConfig(path(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg")), true)
            .writeEntry(group, key, value);
    }
};

// A file of the program directory (languages, skins, hands, bases).
inline bool writeAppFile(const QString &relative, const QByteArray &content)
{
    return writeFile(appDirectory() + relative, content);
}

inline bool writeAppImage(const QString &relative, const QImage &image)
{
    return writeImage(appDirectory() + relative, image);
}

} // namespace DesktopFixture

#define DESKTOP_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return PhoneFixture::runTests<TestClass>(                                                  \
            argc, argv, "[COMMON]\nMENU_MENU = Menu\nMENU_MAIN = Main\n");                         \
    }
