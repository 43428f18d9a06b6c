#pragma once
// What every in-process test of the idle screen needs: a temporary phone (EZX_ROOT) per test, a
// temporary program directory for the whole run (the application object's argv[0] points into
// it, so appDir finds its language file there), and a main() that builds the ZApplication
// before any test object exists. The desktop's and the dialogs' fixtures build on it.

#include "devicepath.h"
#include "testmain.h"
#include "zapplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace PhoneFixture {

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
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
        QDir().mkpath(path(QStringLiteral("/tmp")));
    }
    bool isValid() const { return m_root.isValid(); }
    QString path(const QString &phonePath) const { return Ezx::devicePath(phonePath); }
    bool write(const QString &phonePath, const QByteArray &content) const
    {
        return writeFile(path(phonePath), content);
    }
    bool image(const QString &phonePath, const QImage &picture) const
    {
        return writeImage(path(phonePath), picture);
    }
    QByteArray read(const QString &phonePath) const { return readFile(path(phonePath)); }

private:
    QTemporaryDir m_root;
};

// The program's main() for a test class, with the language file the run's program directory
// holds.
template<typename TestClass> int runTests(int argc, char **argv, const QByteArray &languageFile)
{
    QTemporaryDir programDir;
    appDirectory() = programDir.path() + QLatin1Char('/');
    QByteArray argv0 = (appDirectory() + QStringLiteral("sorbenix")).toUtf8();
    writeFile(appDirectory() + QStringLiteral("languages/en-us"), languageFile);
    qputenv("EZX_APP_NAME", "Sorbenix");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    char *appArgv[] = { argv0.data(), nullptr };
    ZApplication app(appArgc, appArgv);
    TestClass test;
    return TestMain::exec(&test, argc, argv);
}

} // namespace PhoneFixture
