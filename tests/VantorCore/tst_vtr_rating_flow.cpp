// The rating flow over a card host that closes cards at once: what each way through the cards reports, tells the
// caller, opens and stores, in the gated, post-onboarding and unconditional forms.

#include "FakeCardHost.h"
#include "FakeClock.h"
#include "MemoryKeyValueStore.h"
#include "RecordingUrlOpener.h"
#include "VTRCore.h"
#include "VTREventCatalogue.h"
#include "VTRRating.h"
#include "VTRRatingCards.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Drives the rating object through its cards against fakes and compares what it leaves behind. A
// test builds a fresh FlowRig, starts a flow on a card host, taps the star card and then the
// follow-up card, and moves the clock by hand, so the pause after a tap takes no real time.
// Callbacks append short texts to lists in the rig, which makes order as testable as content. In
// the gated flow the prompt is counted when the star card appears, the outcome follows the pause,
// and the event of a high rating waits for the review card.
const QDateTime kNow(QDate(2025, 3, 21), QTime(12, 0), Qt::UTC);

// The texts are filled in by position, so their order has to follow the fields of VTRRatingModel.
// A rating equal to the threshold already counts as liked: with the default of 4, 4 and 5 stars
// lead to the review card and 3 stars to the thank-you card.
VTRRatingModel model(qint64 threshold = 4)
{
    return VTRRatingModel{threshold,
                          QUrl(u"qrc:/icon.png"_s),
                          u"Enjoying Platewise?"_s,
                          u"We would love to hear your feedback."_s,
                          u"Not now"_s,
                          u"Thanks for your feedback!"_s,
                          u"Let others know about your experience."_s,
                          u"Write a Review"_s,
                          u"Not now"_s,
                          u"Thank you!"_s,
                          u"We appreciate you sharing your experience."_s,
                          u"Close"_s};
}

// "dismissed", "rating 3", "share accepted": the event's result and its other values.
QString summary(const ReviewGatingEvent& event)
{
    const QVariantMap properties = event.properties();
    // The result is taken out first because a QVariantMap iterates in key order, which could put
    // another value in front of it. The loop then skips that key, so it does not appear twice.
    QStringList parts{properties.value(u"result"_s).toString()};
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (it.key() != u"result"_s) {
            parts.append(it.value().toString());
        }
    }
    return parts.join(u' ');
}

// Members are built in the order they are declared: the store works on defaults, and the rating
// works on the store, clock and opener above it, so those have to come first. The lambdas capture
// this, so a rig must stay where it was built and not be copied or moved.
struct FlowRig
{
    MemoryKeyValueStore defaults;
    FakeClock clock{kNow};
    RecordingUrlOpener opener;
    VTRRatingStore store{defaults};
    // No value means there is no configuration, which is a different case from an empty page. The
    // lambda given to the rating reads this member when it is called, so a test can set it after
    // the rig is built.
    std::optional<QString> storePage;
    QStringList events;
    QStringList calls;
    VTRRating rating{VTRRating::Services{store, clock, opener,
                                         [this](const ReviewGatingEvent& event) { events.append(summary(event)); },
                                         [this] { return storePage; }, [] { return QUrl(); }}};
    FakeCardHost host;

    // Stars and the liked flag go into the text only for a rating; a dismissal is logged without
    // them.
    VTRRating::OutcomeCallback outcome()
    {
        return [this](VTRRatingOutcome outcome) {
            calls.append(
                outcome.kind == VTRRatingOutcome::Kind::dismissed
                    ? u"outcome dismissed"_s
                    : u"outcome rated %1 %2"_s.arg(outcome.stars).arg(outcome.liked ? u"liked"_s : u"not liked"_s));
        };
    }
    // Logs into the same list as outcome() and primary(), so one comparison proves both which
    // callbacks ran and in what order.
    VTRRating::Completion completion()
    {
        return [this] { calls.append(u"completion"_s); };
    }
    // The caller's own primary action; it notes whether the conversion had been counted by the time it ran.
    VTRRating::PrimaryAction primary()
    {
        return [this](int stars) {
            calls.append(
                u"primary %1, %2"_s.arg(stars).arg(store.hasConverted() ? u"converted"_s : u"not converted"_s));
        };
    }

    // Taps a star (0: the dismiss button) and lets the card's pause pass.
    void rate(int stars)
    {
        VTRRatingCard* card = host.top<VTRRatingCard>();
        QVERIFY(card);
        if (stars == 0) {
            card->close();
        } else {
            card->tapStar(stars);
            // The tap alone only selects the star. What follows, the outcome and the next card,
            // runs once the clock has passed the delay; closing the card needs no such step.
            clock.advance(VTRRatingCard::starDelay);
        }
    }
};

} // namespace

class VTRRatingFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row holds the inputs of one way through the cards and then everything expected of it. The
    // expected columns are looked up by name in the checks at the end of gatedFlowOutcomes().
    void gatedFlowOutcomes_data()
    {
        // The column types must match the streamed values exactly, which is why thresholds and
        // dismissal counts are written with LL while stars are plain ints.
        QTest::addColumn<qint64>("threshold");
        QTest::addColumn<int>("stars");          // 0: the star card's dismiss button
        QTest::addColumn<QString>("reviewEnd");  // "primary", "close" or "" (no review card)
        QTest::addColumn<QString>("storePage");  // "-": no configuration
        QTest::addColumn<bool>("storeAppOpens"); // the system takes "itms-apps" links
        QTest::addColumn<bool>("callerAction");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("converted");
        QTest::addColumn<qint64>("dismissCount");

        const QString page = u"https://apps.apple.com/app/platewise/id1234567890"_s;
        const QStringList rated4{u"outcome rated 4 liked"_s, u"completion"_s};
        const QStringList starThenReview{u"rating"_s, u"review"_s};

        // The one row that raises the dismissal count. No second card follows, yet the caller
        // still gets both the outcome and the completion.
        QTest::newRow("dismissed") << 4LL << 0 << QString() << page << false << false << QStringList{u"rating"_s}
                                   << QStringList{u"dismissed"_s}
                                   << QStringList{u"outcome dismissed"_s, u"completion"_s} << QStringList() << false
                                   << 1LL;
        // 3 is below 4, so the thank-you card follows. The event carries the number of stars here,
        // whereas ratings that reach the review card are reported as a share accepted or declined.
        QTest::newRow("3 stars below the threshold of 4")
            << 4LL << 3 << u"close"_s << page << false << false << QStringList{u"rating"_s, u"thankYou"_s}
            << QStringList{u"rating 3"_s} << QStringList{u"outcome rated 3 not liked"_s, u"completion"_s}
            << QStringList() << false << 0LL;
        // 6 is more than five stars can reach, so a threshold that high turns the review card off
        // altogether.
        QTest::newRow("threshold 6 sends 5 stars to the thank-you card")
            << 6LL << 5 << u"close"_s << page << false << false << QStringList{u"rating"_s, u"thankYou"_s}
            << QStringList{u"rating 5"_s} << QStringList{u"outcome rated 5 not liked"_s, u"completion"_s}
            << QStringList() << false << 0LL;
        // The opener is not told to take "itms-apps" links here, so the configured page itself is
        // opened, unchanged.
        QTest::newRow("4 stars, write a review, the web page opens")
            << 4LL << 4 << u"primary"_s << page << false << false << starThenReview << QStringList{u"share accepted"_s}
            << rated4 << QStringList{page} << true << 0LL;
        // The link is rebuilt from the id alone: 1234567890 is kept, the "platewise" part of the
        // path is dropped and the review action is added. Only this link is opened, not the web
        // page as well.
        QTest::newRow("4 stars, write a review, the store app opens")
            << 4LL << 4 << u"primary"_s << page << true << false << starThenReview << QStringList{u"share accepted"_s}
            << rated4 << QStringList{u"itms-apps://apps.apple.com/app/id1234567890?action=write-review"_s} << true
            << 0LL;
        QTest::newRow("threshold 1 sends 1 star to the review card")
            << 1LL << 1 << u"primary"_s << page << false << false << starThenReview << QStringList{u"share accepted"_s}
            << QStringList{u"outcome rated 1 liked"_s, u"completion"_s} << QStringList{page} << true << 0LL;
        // Closing the review card does not count as a dismissal: the count stays 0 and the rating
        // has already been reported as liked. Only the share is declined.
        QTest::newRow("5 stars, review card closed")
            << 4LL << 5 << u"close"_s << page << false << false << starThenReview << QStringList{u"share declined"_s}
            << QStringList{u"outcome rated 5 liked"_s, u"completion"_s} << QStringList() << false << 0LL;
        // Conversion depends on a link having opened, not on the tap. The button was pressed, but
        // with nowhere to go the share is reported as declined and the person may be asked again
        // later.
        QTest::newRow("no configuration: nothing opens, no conversion")
            << 4LL << 4 << u"primary"_s << u"-"_s << false << false << starThenReview
            << QStringList{u"share declined"_s} << rated4 << QStringList() << false << 0LL;
        // The store app could open here, so the refusal comes from the page itself: an empty text
        // holds no id to build a link from.
        QTest::newRow("empty store page")
            << 4LL << 4 << u"primary"_s << QString() << true << false << starThenReview
            << QStringList{u"share declined"_s} << rated4 << QStringList() << false << 0LL;
        // This page has neither an app id nor an https address, so neither kind of link is opened
        // and the tap ends as a declined share.
        QTest::newRow("plain http store page")
            << 4LL << 4 << u"primary"_s << u"http://store.example.com/app"_s << false << false << starThenReview
            << QStringList{u"share declined"_s} << rated4 << QStringList() << false << 0LL;
        QTest::newRow("script link") << 4LL << 4 << u"primary"_s << u"javascript:alert(1)"_s << false << false
                                     << starThenReview << QStringList{u"share declined"_s} << rated4 << QStringList()
                                     << false << 0LL;
        // The ftp address itself is never opened. Only its id, 42, is used, and the resulting link
        // points to the store's own host.
        QTest::newRow("non-https link with an id: only the store app's own link")
            << 4LL << 4 << u"primary"_s << u"ftp://mirror.example.com/id42"_s << true << false << starThenReview
            << QStringList{u"share accepted"_s} << rated4
            << QStringList{u"itms-apps://apps.apple.com/app/id42?action=write-review"_s} << true << 0LL;
        // A caller's action takes the place of both the link and the completion: nothing is opened
        // although a page is configured, and the completion is not called. The conversion is
        // stored before the action runs, so the action can already read it.
        QTest::newRow("caller's primary action")
            << 4LL << 5 << u"primary"_s << page << false << true << starThenReview << QStringList{u"share accepted"_s}
            << QStringList{u"outcome rated 5 liked"_s, u"primary 5, converted"_s} << QStringList() << true << 0LL;
        // The caller's action belongs to the primary button alone. When the card is closed
        // instead, the completion is called as usual, so the caller hears back either way.
        QTest::newRow("caller's primary action, card closed")
            << 4LL << 5 << u"close"_s << page << false << true << starThenReview << QStringList{u"share declined"_s}
            << QStringList{u"outcome rated 5 liked"_s, u"completion"_s} << QStringList() << false << 0LL;
    }

    void gatedFlowOutcomes()
    {
        QFETCH(qint64, threshold);
        QFETCH(int, stars);
        QFETCH(QString, reviewEnd);
        QFETCH(QString, storePage);
        QFETCH(bool, storeAppOpens);
        QFETCH(bool, callerAction);

        FlowRig rig;
        if (storePage != u"-"_s) {
            rig.storePage = storePage;
        }
        if (storeAppOpens) {
            // Both schemes are accepted, so the web page could open too; the rows with this
            // setting show that the store app's link is tried first.
            rig.opener.setSchemes({u"https"_s, u"itms-apps"_s});
        }
        rig.rating.showIfEligible(&rig.host, model(threshold), VTRRatingStyle::defaultStyle(), rig.outcome(),
                                  callerAction ? rig.primary() : VTRRating::PrimaryAction(), rig.completion());
        // Checked before any tap: showing the card is what uses up a prompt and starts the
        // cooldown, even if the person never answers.
        QCOMPARE(rig.store.promptCount(), 1);
        QCOMPARE(rig.store.lastPromptDate(), std::optional<QDateTime>(kNow));
        QVERIFY(rig.store.shownThisSession());

        rig.rate(stars);
        // A dismissed star card leaves no card on top, so that row enters neither branch.
        if (auto* review = rig.host.top<VTRReviewCard>()) {
            QCOMPARE(review->selectedStars(), stars);
            QVERIFY(rig.events.isEmpty()); // nothing is reported before the person acts on the review card
            reviewEnd == u"primary"_s ? review->writeReview() : review->close();
            review->close(); // a second tap while it fades changes nothing
        } else if (auto* thanks = rig.host.top<VTRThankYouCard>()) {
            thanks->close();
        }

        // kinds() still lists cards that have been closed, so it gives the whole path;
        // shownCount() below covers the cards still up, and no path may leave one behind.
        QTEST(rig.host.kinds(), "kinds");
        QTEST(rig.events, "events");
        QTEST(rig.calls, "calls");
        QStringList opened;
        for (const QUrl& url : rig.opener.opened()) {
            opened.append(url.toString());
        }
        QTEST(opened, "opened");
        QTEST(rig.store.hasConverted(), "converted");
        QTEST(rig.store.dismissCount(), "dismissCount");
        QCOMPARE(rig.host.shownCount(), 0);
    }

    void starCardTakesOnlyTheFirstTap()
    {
        FlowRig rig;
        rig.rating.showIfEligible(&rig.host, model(), VTRRatingStyle::defaultStyle(), rig.outcome(), {},
                                  rig.completion());
        VTRRatingCard* card = rig.host.top<VTRRatingCard>();
        card->tapStar(3);
        QCOMPARE(card->selectedStars(), 3);
        QVERIFY(!card->interactive());
        // Within the pause the first choice is final. If either call got through, the rating would
        // turn into 5 stars or into a dismissal.
        card->tapStar(5);
        card->close();
        QCOMPARE(card->selectedStars(), 3);
        // 399 ms is one short of the delay and the next millisecond completes 400. The numbers are
        // written out on purpose: rate() follows starDelay wherever it goes, while this test fails
        // if the delay changes.
        rig.clock.advance(std::chrono::milliseconds(399));
        QVERIFY(rig.calls.isEmpty());
        rig.clock.advance(std::chrono::milliseconds(1));
        // The completion is still missing because the thank-you card is open; it comes when that
        // card closes.
        QCOMPARE(rig.calls, QStringList{u"outcome rated 3 not liked"_s});
        QCOMPARE(rig.host.kinds(), (QStringList{u"rating"_s, u"thankYou"_s}));
    }

    void refusedPromptOnlyCompletes()
    {
        FlowRig rig;
        // The session flag is enough to make the rules refuse, with no stored values needed.
        rig.store.setShownThisSession(true);
        rig.rating.showIfEligible(&rig.host, model(), VTRRatingStyle::defaultStyle(), rig.outcome(), {},
                                  rig.completion());
        // No outcome is reported, since nobody was asked, but a caller waiting for the flow to end
        // can still go on.
        QCOMPARE(rig.calls, QStringList{u"completion"_s});
        QVERIFY(rig.host.kinds().isEmpty());
        QCOMPARE(rig.store.promptCount(), 0);
        QVERIFY(!rig.store.lastPromptDate());
    }

    void unconditionalPromptLeavesTheStoreAlone()
    {
        FlowRig rig;
        rig.storePage = u"https://apps.apple.com/app/platewise/id1234567890"_s;
        rig.rating.present(&rig.host, model(), VTRRatingStyle::defaultStyle(), {}, {}, {}, rig.completion());
        rig.rate(0);
        // The event is reported as in the gated form; what differs is that the store counts
        // neither the prompt nor the dismissal.
        QCOMPARE(rig.events, QStringList{u"dismissed"_s});
        QCOMPARE(rig.store.dismissCount(), 0);
        QCOMPARE(rig.store.promptCount(), 0);

        // A high rating: the primary button opens the app's page (no review form) and counts no conversion.
        rig.events.clear();
        rig.opener.setSchemes({u"https"_s, u"itms-apps"_s});
        rig.rating.present(&rig.host, model(), VTRRatingStyle::defaultStyle(), {}, {}, {}, rig.completion());
        rig.rate(5);
        rig.host.top<VTRReviewCard>()->writeReview();
        QCOMPARE(rig.events, QStringList{u"share accepted"_s});
        // Unlike the gated flow, the link has no "?action=write-review" at the end.
        QCOMPARE(rig.opener.opened(), QList<QUrl>{QUrl(u"itms-apps://apps.apple.com/app/id1234567890"_s)});
        QVERIFY(!rig.store.hasConverted());
        // One completion for each of the two prompts; unlike the events, the calls were not
        // cleared in between.
        QCOMPARE(rig.calls, (QStringList{u"completion"_s, u"completion"_s}));
    }

    void presenterGoneBeforeTheFollowUpCard()
    {
        FlowRig rig;
        // Kept on the heap, apart from the rig's own host, so that it can be destroyed between
        // showing the card and tapping it.
        auto host = std::make_unique<FakeCardHost>();
        rig.rating.showIfEligible(host.get(), model(), VTRRatingStyle::defaultStyle(), rig.outcome(), {},
                                  rig.completion());
        VTRRatingCard* card = host->top<VTRRatingCard>();
        // The card outlives its host here, as it would while the presenter is torn down.
        card->setParent(nullptr);
        card->attach(nullptr);
        // With its parent removed, nothing else would delete the card, so the test takes
        // ownership.
        std::unique_ptr<VTRRatingCard> owned(card);
        host.reset();
        card->tapStar(5);
        rig.clock.advance(VTRRatingCard::starDelay);
        // The rating still counts as given. With no host left for a review card, the completion
        // follows at once instead of waiting for that card to close.
        QCOMPARE(rig.calls, (QStringList{u"outcome rated 5 liked"_s, u"completion"_s}));
        // The event of a high rating depends on the review card, which never appeared.
        QVERIFY(rig.events.isEmpty());
    }

    void postOnboardingPromptRunsOnce()
    {
        FlowRig rig;
        rig.rating.showPostOnboarding(&rig.host, model(), VTRRatingStyle::defaultStyle(), rig.completion());
        QCOMPARE(rig.host.kinds(), QStringList{u"rating"_s});
        // The flag is set when the card is shown, not when it is answered.
        QVERIFY(rig.store.hasShownPostOnboarding());
        QCOMPARE(rig.store.promptCount(), 1);
        rig.rate(0);
        QCOMPARE(rig.store.dismissCount(), 1);

        // A new run a month later: the rules would allow, the flag does not.
        rig.store.setShownThisSession(false);
        // 60 days is past both the 7-day and the 30-day cooldown, and one prompt is below the cap
        // of three, so only the post-onboarding flag is left to refuse.
        rig.clock.setNow(kNow.addDays(60));
        rig.calls.clear();
        rig.rating.showPostOnboarding(&rig.host, model(), VTRRatingStyle::defaultStyle(), rig.completion());
        QCOMPARE(rig.calls, QStringList{u"completion"_s});
        // The one entry is the card from the first run; no second card was added.
        QCOMPARE(rig.host.kinds().size(), 1);
    }

    void refusedPostOnboardingPromptKeepsItsChance()
    {
        FlowRig rig;
        rig.store.setShownThisSession(true);
        rig.rating.showPostOnboarding(&rig.host, model(), VTRRatingStyle::defaultStyle(), rig.completion());
        // A refusal must not set the flag, or the single post-onboarding prompt would be lost
        // without having been seen.
        QVERIFY(!rig.store.hasShownPostOnboarding());
        QVERIFY(rig.host.kinds().isEmpty());
    }

    // No set-up call is made here, so the static functions have nothing to work with. Each prompt
    // must still call its completion, and do so before returning, since the lambdas count in a
    // local variable.
    void facadeBeforeInstallOnlyCompletes()
    {
        FakeCardHost host;
        int completions = 0;
        VTRCore::showRatingPostCFE(&host, model(), VTRRatingStyle::defaultStyle(), {}, {}, [&] { ++completions; });
        VTRCore::showRating(&host, model(), VTRRatingStyle::defaultStyle(), {}, [&] { ++completions; });
        VTRCore::showRatingPostOnboarding(&host, model(), VTRRatingStyle::defaultStyle(), [&] { ++completions; });
        QCOMPARE(completions, 3);
        QVERIFY(host.kinds().isEmpty());
        // The two view functions return null in this state, so callers have to check before using
        // the result.
        QVERIFY(!VTRCore::makeVersionView(QColor(Qt::gray), 5, &host));
        QVERIFY(!VTRCore::testerBadge());
    }

    void storeLinks_data()
    {
        QTest::addColumn<QString>("storePage");
        QTest::addColumn<QString>("appLink"); // empty: none

        QTest::newRow("app page") << u"https://apps.apple.com/us/app/platewise/id1234567890"_s
                                  << u"itms-apps://apps.apple.com/app/id1234567890?action=write-review"_s;
        // An id given as a query value is not picked up; the rows that yield a link have "id"
        // directly followed by digits in the path.
        QTest::newRow("id in the query only") << u"https://example.com/app?id=42"_s << QString();
        QTest::newRow("no digits") << u"https://example.com/app/platewise"_s << QString();
        QTest::newRow("two ids: the first")
            << u"https://example.com/id11/id22"_s << u"itms-apps://apps.apple.com/app/id11?action=write-review"_s;
    }

    void storeLinks()
    {
        QFETCH(QString, storePage);
        const std::optional<QUrl> link = VTRRating::storeAppLink(storePage, true);
        // A missing link is turned into an empty text so that it can be compared with the column.
        QTEST(link ? link->toString() : QString(), "appLink");
    }

    void defaultStyleSharesTheStarColour()
    {
        const VTRRatingStyle a = VTRRatingStyle::defaultStyle();
        const VTRRatingStyle b = VTRRatingStyle::defaultStyle();
        // Compares addresses, not colours: both calls must return the same object.
        QCOMPARE(&VTRRatingStyle::defaultStarColor(), &VTRRatingStyle::defaultStarColor());
        QCOMPARE(a.starFilledColor, QColor::fromRgbF(1, 0.75f, 0, 1));
        QCOMPARE(a.starFilledColor, a.starOutlineColor);
        QVERIFY(a == b);
        // A button style without a background draws square corners whatever its radius says.
        QCOMPARE(a.primaryButton.appliedCornerRadius(), 0.0);
        // Works on a copy and changes only the background. The radius of 12 was in the default
        // style all along and takes effect once there is something to draw it on.
        VTRRatingButtonStyle filled = a.primaryButton;
        filled.backgroundColor = QColor(Qt::blue);
        QCOMPARE(filled.appliedCornerRadius(), 12.0);
    }
};

// The test class is declared in this .cpp file, so the generated .moc file has to be included
// below; without it the class's meta-object code would be missing at link time.
QTEST_MAIN(VTRRatingFlowTest)
#include "tst_vtr_rating_flow.moc"
