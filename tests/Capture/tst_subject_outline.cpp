// The subject outline of a previewed photo: GrabCut's mask turned into a soft white edge, and the whole-photo
// fallback.

#include "SubjectOutline.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A dark plate on a light table, centred.
QImage plate(int width = 400, int height = 300)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(235, 232, 225));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 40, 20));
    painter.drawEllipse(QPointF(width / 2.0, height / 2.0), width * 0.25, height * 0.3);
    return image;
}

int alphaAt(const QImage& image, double fx, double fy)
{
    return qAlpha(image.pixel(int(fx * (image.width() - 1)), int(fy * (image.height() - 1))));
}

} // namespace

class TestSubjectOutline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outlineFollowsTheSubjectsEdge()
    {
        const SubjectOutline result = SubjectOutline::compute(plate());
        QVERIFY(!result.outline.isNull());
        QCOMPARE(result.outline.size(), QSize(400, 300));
        QCOMPARE(result.lines.first(), u"Regenerating Mask"_s);
        QVERIFY(!result.lines.contains(u"No subject observations found."_s));
        // On the plate's rim (its left edge at x = 0.25), not in its middle nor on the table far away.
        QVERIFY(alphaAt(result.outline, 0.25, 0.5) > 100);
        QCOMPARE(alphaAt(result.outline, 0.5, 0.5), 0);
        QCOMPARE(alphaAt(result.outline, 0.05, 0.05), 0);
        // White wherever it shows (premultiplied: every channel equals the alpha).
        const QRgb rim = result.outline.pixel(int(0.25 * 399), 150);
        QCOMPARE(qRed(rim), qAlpha(rim));
        QCOMPARE(qBlue(rim), qAlpha(rim));
    }

    void noSubjectFallsBackToTheWholePhoto()
    {
        QImage blank(300, 200, QImage::Format_RGB32);
        blank.fill(Qt::gray);
        const SubjectOutline result = SubjectOutline::compute(blank);
        QVERIFY(result.lines.contains(u"No subject observations found."_s));
        QVERIFY(result.lines.contains(u"Using the whole photo as the subject mask."_s));
        QCOMPARE(result.outline.size(), QSize(300, 200));
        // A photo without edges has an empty outline.
        QCOMPARE(alphaAt(result.outline, 0.5, 0.5), 0);
    }

    void largePhotosAreOutlinedAtAReducedSizeInTheirProportions()
    {
        const SubjectOutline result = SubjectOutline::compute(plate(3000, 4000));
        QCOMPARE(result.outline.size(), QSize(768, 1024));
    }

    void emptyPhotoGivesNoOutline()
    {
        const SubjectOutline result = SubjectOutline::compute(QImage());
        QVERIFY(result.outline.isNull());
        QCOMPARE(result.lines.last(), u"Invalid input image extent: 0 x 0"_s);
    }
};

QTEST_GUILESS_MAIN(TestSubjectOutline)
#include "tst_subject_outline.moc"
