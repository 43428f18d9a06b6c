#pragma once
// What the desktop's tests share: a temporary phone (EZX_ROOT) per test, a temporary program
// directory for the whole run (the application object's argv[0] points into it), and the
// program's own main(), which must build a ZApplication before any test runs.
//
// Use: a QObject test class, and DESKTOP_TEST_MAIN(TestClass) at the end of the file.
// Elements of the desktop are found by their names: screen.findChild<ZImage *>("slotImage1").

#include "../support/phonefixture.h"
#include "zconfig.h"

#include <functional>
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
    // The slider open, as in the hand: a test that waits never locks the keypad (and runs the
    // lock helper) by the clock alone.
    Phone() { write(QStringLiteral("/ezxsim/phone.cfg"), "[PHONE]\nSlider = 0\n"); }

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

// Every digit picture a skin's clock and calendar may use (hour/0-23, min/0-59, days/1-7,
// day/0-9, months/1-12), so that the skin check finds none missing: each the one picture()
// gives, by default a transparent dot that shows nothing.
inline bool writeSkinPictures(
    const QString &skin, const std::function<QImage(const QString &, int)> &picture = {})
{
    const struct
    {
        const char *folder;
        int first, last;
    } folders[] = { { "hour", 0, 23 }, { "min", 0, 59 }, { "days", 1, 7 }, { "day", 0, 9 },
        { "months", 1, 12 } };
    for (const auto &f : folders) {
        const QString folder = QLatin1String(f.folder);
        for (int n = f.first; n <= f.last; ++n) {
            if (!writeAppImage(QStringLiteral("screen/%1/%2/%3.png").arg(skin, folder).arg(n),
                    picture ? picture(folder, n) : solidImage(1, 1, Qt::transparent)))
                return false;
        }
    }
    return true;
}

} // namespace DesktopFixture

#define DESKTOP_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return PhoneFixture::runTests<TestClass>(                                                  \
            argc, argv, "[COMMON]\nMENU_MENU = Menu\nMENU_MAIN = Main\n");                         \
    }
