#pragma once
// What the desktop's tests share: a temporary phone (EZX_ROOT) per test, a temporary program
// directory for the whole run (the application object's argv[0] points into it), and the
// program's own main(), which must build a ZApplication before any test runs.
//
// Use: a QObject test class, and DESKTOP_TEST_MAIN(TestClass) at the end of the file.
// Elements of the desktop are found by their names: screen.findChild<ZImage *>("slotImage1").

#include "devicepath.h"
#include "zapplication.h"
#include "zconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace DesktopFixture {

// The program directory of this run, ending in "/".
inline QString &appDirectory()
{
    static QString dir;
    return dir;
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}

inline bool writeImage(const QString &path, const QImage &image)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path);
}

// A picture of one colour.
inline QImage solidImage(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// One temporary phone; make a new one in init() and drop it in cleanup().
class Phone
{
public:
    Phone()
    {
        qputenv("EZX_ROOT", m_root.path().toUtf8());
        QDir().mkpath(Ezx::devicePath(QStringLiteral("/tmp")));
    }
    bool isValid() const { return m_root.isValid(); }
    QString path(const QString &phonePath) const { return Ezx::devicePath(phonePath); }
    bool write(const QString &phonePath, const QByteArray &content) const
    {
        return writeFile(path(phonePath), content);
    }
    // Sets a key of the idle screen's configuration file.
    void config(const QString &group, const QString &key, const QString &value) const
    {
        ZConfig(path(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg")), true)
            .writeEntry(group, key, value);
    }

private:
    QTemporaryDir m_root;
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

#define DESKTOP_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char **argv)                                                               \
    {                                                                                             \
        QTemporaryDir programDir;                                                                 \
        DesktopFixture::appDirectory() = programDir.path() + QLatin1Char('/');                    \
        QByteArray argv0 = (DesktopFixture::appDirectory() + QStringLiteral("sorbenix")).toUtf8(); \
        DesktopFixture::writeAppFile(QStringLiteral("languages/en-us"),                           \
                                     "[COMMON]\nMENU_MENU = Menu\nMENU_MAIN = Main\n");           \
        qputenv("EZX_APP_NAME", "Sorbenix");                                                      \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                  \
        int appArgc = 1;                                                                          \
        char *appArgv[] = {argv0.data(), nullptr};                                                \
        ZApplication app(appArgc, appArgv);                                                       \
        TestClass test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                   \
    }
