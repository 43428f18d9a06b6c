// The gallery's comparison of an expected and an actual picture: how many pixels changed and
// where the difference picture marks them.

#include "imagecompare.h"
#include "testmain.h"

#include <QTest>

namespace {

// ARGB32 keeps the alpha that a later setPixel() gives; RGB32 would drop it and the "only alpha"
// row would test nothing.
QImage filled(const QSize &size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Gives the bounding box of the marked pixels, or a null QRect if there are none. Gaps inside the
// box don't show, so compare() checks the count as well.
QRect marked(const QImage &difference)
{
    QRect area;
    for (int y = 0; y < difference.height(); ++y) {
        for (int x = 0; x < difference.width(); ++x) {
            // The match is exact, alpha included, so a pixel close to the marking colour isn't
            // taken for a mark.
            if (difference.pixel(x, y) == Sim::ChangedMark)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class TestImageCompare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compare_data();
    void compare();
    void meanDistance_data();
    void meanDistance();
};

void TestImageCompare::compare_data()
{
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<QImage>("actual");
    QTest::addColumn<qint64>("changed");
    QTest::addColumn<QRect>("marks");

    const QImage grey = filled(QSize(24, 32), qRgb(90, 90, 90));
    QImage dot = grey;
    // Red goes from 90 to 91, the smallest step there is: the comparison has no tolerance.
    dot.setPixel(5, 7, qRgb(91, 90, 90));
    QImage seeThrough = grey;
    seeThrough.setPixel(3, 4, qRgba(90, 90, 90, 0));
    // A marking colour in the picture itself is no change, and the faded copy never has it.
    const QImage magenta = filled(QSize(4, 4), Sim::ChangedMark);

    // The same pixels in another image format must not count as changed.
    QTest::newRow("same") << grey << grey.convertToFormat(QImage::Format_RGB32) << qint64(0)
                          << QRect();
    QTest::newRow("one channel of one pixel") << grey << dot << qint64(1) << QRect(5, 7, 1, 1);
    QTest::newRow("only alpha") << grey << seeThrough << qint64(1) << QRect(3, 4, 1, 1);
    // Rows 32 to 39 exist only in the actual picture: 8 rows of 24 pixels are 192 changes, marked
    // from y = 32 down.
    QTest::newRow("actual taller")
        << grey << filled(QSize(24, 40), qRgb(90, 90, 90)) << qint64(24 * 8) << QRect(0, 32, 24, 8);
    QTest::newRow("expected wider")
        << filled(QSize(30, 32), qRgb(90, 90, 90)) << grey << qint64(6 * 32) << QRect(24, 0, 6, 32);
    // A null image has size 0 x 0, so all 24 x 32 = 768 pixels count as changed.
    QTest::newRow("no expected picture")
        << QImage() << grey << qint64(24 * 32) << QRect(0, 0, 24, 32);
    QTest::newRow("marking colour") << magenta << magenta << qint64(0) << QRect();
}

void TestImageCompare::compare()
{
    QFETCH(QImage, expected);
    QFETCH(QImage, actual);
    QFETCH(qint64, changed);
    QFETCH(QRect, marks);
    const Sim::Comparison result = Sim::compare(expected, actual);
    QCOMPARE(result.changed, changed);
    // expandedTo() takes the larger width and the larger height separately: 24 x 32 and 24 x 40
    // give 24 x 40.
    QCOMPARE(result.difference.size(), expected.size().expandedTo(actual.size()));
    QCOMPARE(marked(result.difference), marks);
}

void TestImageCompare::meanDistance_data()
{
    QTest::addColumn<QImage>("b");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("distance");

    // Against a 4 x 4 picture in (10, 20, 30) with its last pixel in (110, 20, 30).
    const QImage plain = filled(QSize(4, 4), qRgb(10, 20, 30));
    // The area ends at y = 2, so the differing pixel at (3, 3) is outside it.
    QTest::newRow("same around the changed pixel") << plain << QRect(0, 0, 4, 3) << 0;
    // Whole-number division: 100 over 16 pixels is 6.25, expected as 6.
    QTest::newRow("one changed pixel in sixteen") << plain << QRect(0, 0, 4, 4) << 100 / 16;
    QTest::newRow("only the changed pixel") << plain << QRect(3, 3, 1, 1) << 100;
    // Each channel is 10 apart and the distances are added, not averaged: 10 + 10 + 10 = 30.
    QTest::newRow("every channel")
        << filled(QSize(4, 4), qRgb(20, 30, 40)) << QRect(0, 0, 3, 3) << 30;
    // The pictures differ everywhere, yet no pixels means distance 0 rather than a division by
    // zero.
    QTest::newRow("empty area") << filled(QSize(4, 4), qRgb(0, 0, 0)) << QRect() << 0;
}

void TestImageCompare::meanDistance()
{
    QFETCH(QImage, b);
    QFETCH(QRect, area);
    QFETCH(int, distance);
    QImage a = filled(QSize(4, 4), qRgb(10, 20, 30));
    a.setPixel(3, 3, qRgb(110, 20, 30));
    QCOMPARE(Sim::meanDistance(a, b, area), distance);
}

SORBENIX_TEST_GUILESS_MAIN(TestImageCompare)

#include "tst_imagecompare.moc"
