/*
 * Drives a RulerView through its scrolling contract: the view asks for an offset with
 * scrollRequested, and the harness plays the Flickable and answers through scrolled(). A change of
 * size, range or pitch is settled by a later call to layout(), while a value set on a laid-out
 * ruler asks for its offset at once. Throughout, moved has to mean that the person chose a new
 * value, so the tests count it along with the recorded requests. With lo as the first value,
 * centring v takes 12 * (v - lo) minus half the width.
 */
#include "RulerView.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

struct Request
{
    // The defaulted comparison is exact, so an expected offset has to be computed to the same
    // floating-point value.
    qreal offset;
    bool animated;
    bool operator==(const Request&) const = default;
};

// A ruler with a stand-in for its Flickable: an offset set without animation comes straight back through
// scrolled(), as the Flickable's contentX change does; animated requests are only recorded.
class Harness
{
public:
    // The connection is made before the setters run, so the opening request is recorded too. After
    // construction the ruler has been through one layout pass.
    Harness(int lo, int hi, int value, const QSizeF& size = QSizeF(300, 125))
    {
        QObject::connect(&view, &RulerView::scrollRequested, &view, [this](qreal offset, bool animated) {
            // Recording comes before the call back into the view, which keeps the list in the
            // order of emission even if scrolled() leads to another request.
            requests.append({offset, animated});
            if (!animated) {
                view.scrolled(offset);
            }
        });
        view.setFrom(lo);
        view.setTo(hi);
        view.setValue(value);
        view.setSize(size);
        view.layout();
    }

    // The person drags the ruler to `offset`.
    void drag(qreal offset) { view.scrolled(offset); }

    // The view is declared before the spy that watches it: members are initialised in this order
    // and destroyed in reverse, so the spy never refers to a view that is gone.
    RulerView view;
    QList<Request> requests;
    QSignalSpy moved{&view, &RulerView::moved};
};

} // namespace

// The ruler's value and offset behaviour: opening centred, reporting while it moves, snapping, and telling its
// own reports from values set from outside.
class RulerViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensCentredOnTheBoundValue()
    {
        // 70 in 0..699 with pitch 12 on a 300-point-wide ruler opens at 12 * 70 - 150.
        Harness ruler(0, 699, 70);
        QCOMPARE(ruler.requests, (QList<Request>{{690, false}}));
        QCOMPARE(ruler.view.offset(), 690.0);
        QCOMPARE(ruler.view.shownValue(), 70);
        QCOMPARE(ruler.view.value(), 70);
        QCOMPARE(ruler.moved.count(), 0);
    }

    void waitsForASizeBeforeCentring()
    {
        Harness ruler(0, 699, 70, QSizeF(0, 125));
        QVERIFY(ruler.requests.isEmpty());
        ruler.view.setValue(80);
        ruler.view.layout();
        QVERIFY(ruler.requests.isEmpty());
        // Once there is a width, the latest value is centred and not the first one: 12 * 80 - 150
        // = 810.
        ruler.view.setSize(QSizeF(300, 125));
        ruler.view.layout();
        QCOMPARE(ruler.requests, (QList<Request>{{810, false}}));
        QCOMPARE(ruler.moved.count(), 0);
    }

    void reportsEachNewValueWhileDragged()
    {
        Harness ruler(0, 699, 70);
        QSignalSpy valueChanged(&ruler.view, &RulerView::valueChanged);
        QList<int> reported;
        // Reads the value inside the signal, so it must already be updated when moved is emitted.
        QObject::connect(&ruler.view, &RulerView::moved, &ruler.view, [&] { reported << ruler.view.value(); });
        for (qreal offset = 691; offset <= 720; offset += 1) {
            ruler.drag(offset);
        }
        // The value changes at half pitches, at offsets 696, 708 and 720. The other steps of the
        // drag stay silent.
        QCOMPARE(reported, (QList<int>{71, 72, 73}));
        QCOMPARE(valueChanged.count(), 3);
        QCOMPARE(ruler.view.shownValue(), 73);
        QCOMPARE(ruler.requests.size(), 1); // dragging sets no offset of its own
    }

    void neverReportsBeyondTheEnds()
    {
        Harness ruler(0, 699, 70);
        ruler.drag(-400);
        QCOMPARE(ruler.view.value(), 0);
        ruler.drag(9000);
        QCOMPARE(ruler.view.value(), 699);
        QCOMPARE(ruler.moved.count(), 2);
    }

    void valueFromOutsideMovesWithoutReporting()
    {
        Harness ruler(0, 699, 70);
        ruler.view.setValue(100);
        // The harness sends 1050 straight back through scrolled(), and that echo must not count as
        // a report.
        QCOMPARE(ruler.requests.constLast(), (Request{1050, false}));
        QCOMPARE(ruler.view.shownValue(), 100);
        QCOMPARE(ruler.moved.count(), 0);
    }

    void ownReportWrittenBackDoesNotMove()
    {
        Harness ruler(0, 699, 70);
        ruler.drag(700);
        QCOMPARE(ruler.view.value(), 71);
        ruler.view.setValue(71); // the caller writes the reported value back
        // Centring 71 would need 702, but the offset stays at 700. A request here would tug at the
        // ruler while it is still being dragged.
        QCOMPARE(ruler.requests.size(), 1);
        QCOMPARE(ruler.view.offset(), 700.0);
    }

    void returningToTheLastReportedValueMovesBack()
    {
        Harness ruler(0, 699, 70);
        ruler.drag(700);
        QCOMPARE(ruler.moved.count(), 1);
        ruler.view.setValue(80);
        QCOMPARE(ruler.requests.constLast(), (Request{810, false}));
        // Back to the value the ruler reported before: it must be centred again, not left at 80.
        ruler.view.setValue(71);
        QCOMPARE(ruler.requests.constLast(), (Request{702, false}));
        QCOMPARE(ruler.view.shownValue(), 71);
        QCOMPARE(ruler.moved.count(), 1);
    }

    void valueOutsideTheRangeIsShownUntilTheRulerMoves()
    {
        Harness ruler(0, 699, 70);
        ruler.view.setValue(800);
        // Neither the request nor its echo limits 800 to the range. One further point of movement
        // makes it the person's choice, and the value becomes 699.
        QCOMPARE(ruler.requests.constLast(), (Request{12 * 800 - 150, false}));
        QCOMPARE(ruler.view.shownValue(), 800);
        ruler.drag(12 * 800 - 149);
        QCOMPARE(ruler.view.value(), 699);
        QCOMPARE(ruler.moved.count(), 1);
    }

    void snapsToTicks()
    {
        Harness ruler(0, 699, 70);
        // 700 + 150 is 70.83 pitches, so the nearest tick is 71, whose offset is 702. Targets past
        // the ends snap to the first or last tick, and a NaN is handed back.
        QCOMPARE(ruler.view.snappedOffset(700), 702.0);
        QCOMPARE(ruler.view.snappedOffset(695.9), 690.0);
        QCOMPARE(ruler.view.snappedOffset(-1000), -150.0);
        QCOMPARE(ruler.view.snappedOffset(1e9), 12.0 * 699 - 150);
        QVERIFY(std::isnan(ruler.view.snappedOffset(std::numeric_limits<qreal>::quiet_NaN())));
        // The distance added for momentum depends on the velocity's sign only for its direction.
        QCOMPARE(ruler.view.projectedOffset(100, 1000), 100 + 99.50330853168);
        QCOMPARE(ruler.view.projectedOffset(100, -1000), 100 - 99.50330853168);
    }

    void releaseWithoutMomentumGlidesToTheNearestTick()
    {
        Harness ruler(0, 699, 70);
        ruler.drag(700);
        QCOMPARE(ruler.moved.count(), 1);
        ruler.view.dragEnded();
        QCOMPARE(ruler.requests.constLast(), (Request{702, true}));
        // The glide stays within half a pitch of the tick, so it reports nothing new.
        for (qreal offset = 700.5; offset <= 702; offset += 0.5) {
            ruler.view.scrolled(offset);
        }
        QCOMPARE(ruler.moved.count(), 1);
        QCOMPARE(ruler.view.shownValue(), 71);
    }

    void relayoutKeepsTheValueCentred()
    {
        Harness ruler(0, 699, 70);
        ruler.view.setFrom(20);
        // The Flickable clamps its offset to the new bounds before the layout pass; that is no choice of the person.
        ruler.drag(0);
        QCOMPARE(ruler.moved.count(), 0);
        ruler.view.layout();
        QCOMPARE(ruler.requests.constLast(), (Request{12 * 50 - 150, false}));
        QCOMPARE(ruler.view.shownValue(), 70);

        ruler.view.setSize(QSizeF(390, 125));
        ruler.view.layout();
        QCOMPARE(ruler.requests.constLast(), (Request{12 * 50 - 195, false}));
        QCOMPARE(ruler.view.value(), 70);
        QCOMPARE(ruler.moved.count(), 0);
    }

    void valueAndRangeChangedTogetherInEitherOrder()
    {
        // 170 lies outside the new range of 36 to 96. In the second order the range arrives first,
        // and the old value must be neither reported nor limited before 67 replaces it.
        Harness first(0, 699, 170);
        first.view.setValue(67);
        first.view.setFrom(36);
        first.view.setTo(96);
        first.view.layout();
        QCOMPARE(first.requests.constLast(), (Request{12 * (67 - 36) - 150, false}));

        Harness second(0, 699, 170);
        second.view.setFrom(36);
        second.view.setTo(96);
        second.view.setValue(67);
        second.view.layout();
        QCOMPARE(second.requests.constLast(), (Request{12 * (67 - 36) - 150, false}));
        QCOMPARE(first.moved.count() + second.moved.count(), 0);
    }

    void oneValueRange()
    {
        Harness ruler(5, 5, 5);
        QCOMPARE(ruler.view.contentLength(), 0.0);
        QCOMPARE(ruler.requests, (QList<Request>{{-150, false}}));
        // Whatever the offset, the only value is 5, so dragging either way changes nothing and
        // reports nothing.
        ruler.drag(-300);
        ruler.drag(40);
        QCOMPARE(ruler.view.value(), 5);
        QCOMPARE(ruler.moved.count(), 0);
    }

    void zeroPitchOnlyKeepsTheValuePending()
    {
        Harness ruler(35, 120, 70);
        // Drops the opening request so that the list shows only what happens after the pitch
        // changes.
        ruler.requests.clear();
        ruler.view.style()->setPitch(0);
        ruler.view.layout();
        ruler.view.setValue(80);
        QVERIFY(ruler.requests.isEmpty());
        QCOMPARE(ruler.view.valueAtOffset(690), 35);
        ruler.view.style()->setPitch(12);
        ruler.view.layout();
        // The value set while the pitch was 0 was kept, and a single request centres it: 12 * (80
        // - 35) - 150 = 390.
        QCOMPARE(ruler.requests, (QList<Request>{{12 * 45 - 150, false}}));
    }
};

QTEST_MAIN(RulerViewTest)
#include "tst_ruler_view.moc"
