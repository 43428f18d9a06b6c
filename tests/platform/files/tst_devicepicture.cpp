// Pictures read through DevicePicture load only the image plugin that reads them: Qt's own
// guessing asks every plugin in turn and so loads gif and ico for any jpeg.

#include "devicepicture.h"
#include "testmain.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr char FolderVariable[] = "DEVICEPICTURE_FIXTURES";

// A 1 x 1 GIF: Qt writes none.
const QByteArray Gif
    = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

// The image plugins this process has loaded, by name ("jpeg", "gif"...).
QSet<QString> loadedPlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> names;
    static const QRegularExpression plugin(QStringLiteral("imageformats/libq(\\w+)\\.so"));
    for (auto it = plugin.globalMatch(QString::fromLatin1(maps.readAll())); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

} // namespace

class TestDevicePicture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void onlyItsOwnPluginLoads_data();
    void onlyItsOwnPluginLoads();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestDevicePicture::initTestCase()
{
    // The pictures are made once, by the first process: making them loads every plugin, so each
    // row reads them in a process of its own that inherits the folder.
    if (qEnvironmentVariableIsSet(FolderVariable))
        return;
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (const char *format : { "png", "jpeg", "bmp", "ico" })
        QVERIFY(picture.save(m_folder->filePath(QLatin1String(format)), format));
    QFile gif(m_folder->filePath(QStringLiteral("gif")));
    QVERIFY(gif.open(QIODevice::WriteOnly) && gif.write(Gif) == Gif.size());
    gif.close();
    // A PNG cut short: named by its first bytes, damaged past them.
    QFile png(m_folder->filePath(QStringLiteral("png")));
    QVERIFY(png.open(QIODevice::ReadOnly));
    QFile cut(m_folder->filePath(QStringLiteral("cut")));
    QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(png.read(40)) == 40);
    qputenv(FolderVariable, m_folder->path().toLocal8Bit());
}

void TestDevicePicture::onlyItsOwnPluginLoads_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("way"); // image, canRead, inspect
    QTest::addColumn<QSize>("size"); // empty: not a picture
    QTest::addColumn<QStringList>("plugins"); // "any": whichever Qt's guessing loads
    const QSize size(5, 3);
    QTest::newRow("png") << "png"
                         << "image" << size << QStringList {};
    QTest::newRow("jpeg") << "jpeg"
                          << "image" << size << QStringList { "jpeg" };
    QTest::newRow("gif") << "gif"
                         << "image" << QSize(1, 1) << QStringList { "gif" };
    QTest::newRow("bmp") << "bmp"
                         << "image" << size << QStringList {};
    QTest::newRow("jpeg, can it be read") << "jpeg"
                                          << "canRead" << size << QStringList { "jpeg" };
    QTest::newRow("jpeg, inspected") << "jpeg"
                                     << "inspect" << size << QStringList { "jpeg" };
    QTest::newRow("a png cut short") << "cut"
                                     << "image" << QSize() << QStringList {};
    // No first bytes name it: Qt's guessing finds it.
    QTest::newRow("ico") << "ico"
                         << "image" << size << QStringList { "any" };
}

void TestDevicePicture::onlyItsOwnPluginLoads()
{
    SORBENIX_ROW_IN_OWN_PROCESS(20000);
    QFETCH(QString, file);
    QFETCH(QString, way);
    QFETCH(QSize, size);
    QFETCH(QStringList, plugins);
    QCOMPARE(loadedPlugins(), QSet<QString>());
    const QString path = qEnvironmentVariable(FolderVariable) + QLatin1Char('/') + file;
    if (way == QLatin1String("image")) {
        const QImage picture = Ezx::DevicePicture::image(path);
        QCOMPARE(picture.isNull(), size.isEmpty());
        if (!size.isEmpty())
            QCOMPARE(picture.size(), size);
    } else if (way == QLatin1String("canRead")) {
        QVERIFY(Ezx::DevicePicture::canRead(path));
    } else {
        const Ezx::DevicePicture::Inspection seen = Ezx::DevicePicture::inspect(path);
        QCOMPARE(int(seen.status), int(Ezx::DevicePicture::Inspection::Status::Ok));
        QCOMPARE(seen.size, size);
    }
    if (plugins != QStringList { QStringLiteral("any") })
        QCOMPARE(loadedPlugins(), QSet<QString>(plugins.cbegin(), plugins.cend()));
}

SORBENIX_TEST_GUILESS_MAIN(TestDevicePicture)
#include "tst_devicepicture.moc"
