// Preparing a meal photo for upload: the scaling rule, one pixel per point, and the JPEG that comes out.

#include "MealPhoto.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QTest>

// Feeds sizes and images to MealPhoto and checks what comes out. The first two data-driven tests
// pin the scaling rule, first on plain point sizes and then on real images carrying a device pixel
// ratio. The JPEG test compares the encoder's bytes with a reference it encodes itself from the
// same scaled image. The remaining tests cover null images and object paths. The tests share no
// state, so they can run in any order.
class TestMealPhoto : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uploadSize_data();
    void uploadSize();
    void scalesByPointsNotPixels_data();
    void scalesByPointsNotPixels();
    void encodesJpegAtHighestQuality();
    void nullImageGivesNothing();
    void objectPathsAreFreshUpperCaseUuids();
};

void TestMealPhoto::uploadSize_data()
{
    QTest::addColumn<QSizeF>("points");
    QTest::addColumn<QSize>("expected");

    // The long side sets the factor: 720 / 4032 = 0.1786, and 3024 times that is 540.
    QTest::newRow("portrait camera photo") << QSizeF(3024, 4032) << QSize(540, 720);
    QTest::newRow("landscape camera photo") << QSizeF(4032, 3024) << QSize(720, 540);
    QTest::newRow("square") << QSizeF(1000, 1000) << QSize(720, 720);
    QTest::newRow("small photo is never enlarged") << QSizeF(600, 400) << QSize(600, 400);
    QTest::newRow("exactly 720 on the long side") << QSizeF(720, 360) << QSize(720, 360);
    // 333 * 0.72 = 239.76 goes up to 240, while 334 * 0.72 = 240.48 in the next row goes down to
    // the same 240.
    QTest::newRow("fraction rounds to nearest") << QSizeF(1000, 333) << QSize(720, 240);
    QTest::newRow("fraction rounds down") << QSizeF(1000, 334) << QSize(720, 240);
    // 1 * 0.072 would round to 0 and leave an image without rows, so the short side is held at one
    // pixel.
    QTest::newRow("thin strip keeps one pixel") << QSizeF(10000, 1) << QSize(720, 1);
    QTest::newRow("fractional points") << QSizeF(1440.5, 100) << QSize(720, 50);
    // QSize() is the invalid size (-1, -1), not 0 x 0, so a zero side must not come back as a
    // zero-sized result.
    QTest::newRow("empty") << QSizeF(0, 100) << QSize();
}

void TestMealPhoto::uploadSize()
{
    QFETCH(QSizeF, points);
    QFETCH(QSize, expected);
    QCOMPARE(MealPhoto::uploadSize(points), expected);
}

void TestMealPhoto::scalesByPointsNotPixels_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<qreal>("pixelRatio");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("scale 1 camera photo") << QSize(3024, 4032) << 1.0 << QSize(540, 720);
    // 1200 / 3 = 400 points is under 720, so the result is 400 x 300; measured in pixels it would
    // have been 720 x 540.
    QTest::newRow("scale 3, 400 x 300 points") << QSize(1200, 900) << 3.0 << QSize(400, 300);
    QTest::newRow("scale 2, 1000 x 500 points") << QSize(2000, 1000) << 2.0 << QSize(720, 360);
}

void TestMealPhoto::scalesByPointsNotPixels()
{
    QFETCH(QSize, pixels);
    QFETCH(qreal, pixelRatio);
    QFETCH(QSize, expected);

    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.setDevicePixelRatio(pixelRatio);

    const QImage scaled = MealPhoto::scaledForUpload(image);
    QCOMPARE(scaled.size(), expected);
    QCOMPARE(scaled.devicePixelRatio(), 1.0);

    // The JPEG that goes up has the same pixel size.
    const QByteArray jpeg = MealPhoto::encodeForUpload(image);
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader jpegReader(&buffer);
    QCOMPARE(jpegReader.format(), QByteArray("jpeg"));
    QCOMPARE(jpegReader.size(), expected);
}

void TestMealPhoto::encodesJpegAtHighestQuality()
{
    // Noise shows the quality setting in the size of the file; the colours must survive.
    QImage image(800, 600, QImage::Format_RGB32);
    // A fixed seed gives the same noise on every run; the unsigned arithmetic wraps at 32 bits,
    // which is well defined.
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    }
    // Scaling by 0.9 turns this 400 x 300 block into about 360 x 270, so the pixel read at (100,
    // 100) lies far from its edges.
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            image.setPixel(x, y, qRgb(200, 30, 40));
        }
    }

    const QByteArray jpeg = MealPhoto::encodeForUpload(image);
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    QVERIFY(jpeg.endsWith("\xFF\xD9"));

    const QImage scaled = MealPhoto::scaledForUpload(image);
    QCOMPARE(scaled.size(), QSize(720, 540));
    auto encode = [&scaled](int quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        scaled.save(&buffer, "JPEG", quality);
        return bytes;
    };
    // Equal bytes prove both the quality of 100 and that the upload uses the image
    // scaledForUpload() returns.
    QCOMPARE(jpeg, encode(100));
    QVERIFY(jpeg.size() > encode(90).size());

    const QImage decoded = QImage::fromData(jpeg, "JPEG");
    QCOMPARE(decoded.size(), QSize(720, 540));
    const QColor inRed = decoded.pixelColor(100, 100);
    QVERIFY2(qAbs(inRed.red() - 200) <= 4 && qAbs(inRed.green() - 30) <= 4 && qAbs(inRed.blue() - 40) <= 4,
             qPrintable(inRed.name()));
}

void TestMealPhoto::nullImageGivesNothing()
{
    QVERIFY(MealPhoto::scaledForUpload(QImage()).isNull());
    QVERIFY(MealPhoto::encodeForUpload(QImage()).isEmpty());
}

void TestMealPhoto::objectPathsAreFreshUpperCaseUuids()
{
    // The fixed 4 and the [89AB] group are the version and variant digits of a random UUID;
    // lower-case hex does not match.
    static const QRegularExpression form(
        QStringLiteral("^posts/[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\.jpg$"));
    const QString first = MealPhoto::newObjectPath();
    const QString second = MealPhoto::newObjectPath();
    QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
    QVERIFY2(form.match(second).hasMatch(), qPrintable(second));
    QVERIFY(first != second);
}

QTEST_GUILESS_MAIN(TestMealPhoto)
#include "tst_meal_photo.moc"
