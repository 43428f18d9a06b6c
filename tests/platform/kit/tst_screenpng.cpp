// The screen's fast PNG: every kind of picture decodes pixel for pixel as it was (a broken
// chunk checksum would also make the reader warn, which fails the test), and a screen's flat
// areas still compress.

#include "screenpng.h"
#include "testmain.h"

#include <QBuffer>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

class TestScreenPng : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesAsItWas_data();
    void decodesAsItWas();
    void nullPictureGivesNoBytes();
};

namespace {

QImage filled(int width, int height, QImage::Format format, QRgb colour)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// What a screen shows: flat bars, a gradient, antialiased text and shapes.
QImage drawnScreen()
{
    QImage image = filled(240, 320, QImage::Format_RGB32, qRgb(20, 40, 60));
    QPainter p(&image);
    QLinearGradient sky(0, 0, 240, 320);
    sky.setColorAt(0, Qt::white);
    sky.setColorAt(1, QColor(0, 90, 200));
    p.fillRect(0, 24, 240, 266, sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 10, 5));
    p.drawEllipse(QPoint(120, 160), 50, 30);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 240, 24), Qt::AlignCenter, QStringLiteral("9:30am  Fri 3 Apr"));
    return image;
}

// Every byte value in every channel, each pixel unlike its left neighbour.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

QImage translucent()
{
    QImage image = filled(40, 30, QImage::Format_ARGB32, qRgba(0, 0, 0, 0));
    QPainter p(&image);
    p.fillRect(5, 5, 20, 10, QColor(200, 100, 50, 120));
    return image;
}

QImage indexed()
{
    QImage image(16, 9, QImage::Format_Indexed8);
    image.setColorTable({ qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0) });
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + y) % 3));
    }
    return image;
}

} // namespace

void TestScreenPng::decodesAsItWas_data()
{
    QTest::addColumn<QImage>("picture");
    // Whether the bytes must be well under the raw pixels: a screen compresses.
    QTest::addColumn<bool>("compresses");
    QTest::newRow("a drawn screen") << drawnScreen() << true;
    QTest::newRow("one flat colour")
        << filled(240, 320, QImage::Format_RGB32, qRgb(255, 254, 1)) << true;
    QTest::newRow("noise") << noise(240, 320) << false;
    QTest::newRow("one pixel") << filled(1, 1, QImage::Format_RGB32, qRgb(1, 2, 3)) << false;
    QTest::newRow("odd width") << noise(7, 3) << false;
    // Not a screen's format: Qt's own writer, as lossless.
    QTest::newRow("translucent") << translucent() << false;
    QTest::newRow("a palette") << indexed() << false;
}

void TestScreenPng::decodesAsItWas()
{
    QFETCH(QImage, picture);
    QFETCH(bool, compresses);
    QByteArray png = Ezx::screenPng(picture);
    QBuffer buffer(&png);
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage decoded = reader.read();
    QVERIFY2(!decoded.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(decoded.size(), picture.size());
    QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32),
        picture.convertToFormat(QImage::Format_ARGB32));
    if (compresses)
        QVERIFY2(png.size() < picture.sizeInBytes() / 4, QByteArray::number(png.size()));
}

void TestScreenPng::nullPictureGivesNoBytes()
{
    QVERIFY(Ezx::screenPng(QImage()).isEmpty());
}

SORBENIX_TEST_MAIN(TestScreenPng)
#include "tst_screenpng.moc"
