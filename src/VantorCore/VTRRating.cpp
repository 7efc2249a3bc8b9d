/*
 * Drives the rating prompt from the star card to an optional second card. present() packs the
 * model, hooks and callbacks into one shared Showing, which the card callbacks keep alive;
 * handle() receives the star card's result and either ends the flow or opens the thank-you or
 * review card. The gated entry points consult and update the store first, then pass hooks that
 * count what follows. The callbacks refer to this object and its store, so both must outlive the
 * cards shown.
 */
#include "VTRRating.h"

#include "Clock.h"
#include "ServiceUrl.h"
#include "UrlOpener.h"
#include "VTRDeviceIdProvider.h"
#include "VTREventCatalogue.h"
#include "VTRRatingCards.h"

// One showing of the prompt: where it is shown (held weakly), what it shows and whom it tells.
struct VTRRating::Showing
{
    // Becomes null when the host is destroyed, which may happen between two cards; the second step
    // checks it before presenting.
    QPointer<VTRCardHost> presenter;
    VTRRatingModel model;
    VTRRatingStyle style;
    // Empty hooks mark the unconditional prompt. showReview() also reads onConverted to choose
    // between the review form and the plain app page.
    StoreHooks hooks;
    OutcomeCallback onOutcome;
    PrimaryAction reviewPrimaryAction;
    Completion completion;

    void complete() const
    {
        // Calling an empty std::function throws, so each optional callback is tested first.
        if (completion) {
            completion();
        }
    }
    void tell(VTRRatingOutcome outcome) const
    {
        if (onOutcome) {
            onOutcome(outcome);
        }
    }
};

VTRRating::VTRRating(Services services) : m_services(std::move(services)) {}

QUrl VTRRating::iconFor(const VTRRatingModel& model) const
{
    if (!model.icon.isEmpty()) {
        return model.icon;
    }
    return m_services.appIcon ? m_services.appIcon() : QUrl();
}

void VTRRating::present(VTRCardHost* presenter, const VTRRatingModel& model, const VTRRatingStyle& style,
                        StoreHooks hooks, OutcomeCallback onOutcome, PrimaryAction reviewPrimaryAction,
                        Completion completion)
{
    // From here on the completion lives in the showing, so the exit for a null presenter must go
    // through it too.
    auto showing = std::make_shared<Showing>(Showing{presenter, model, style, std::move(hooks), std::move(onOutcome),
                                                     std::move(reviewPrimaryAction), std::move(completion)});
    if (!presenter) {
        showing->complete();
        return;
    }
    // Made without a parent because the host takes ownership in presentCard(). The lambda's copy
    // of the pointer keeps the showing alive as long as the card may report.
    auto* card = new VTRRatingCard(VTRRatingViewModel::from(model), style, iconFor(model), m_services.clock,
                                   [this, showing](VTRRatingAction action) { handle(showing, action); });
    presenter->presentCard(card);
}

void VTRRating::showIfEligible(VTRCardHost* presenter, const VTRRatingModel& model, const VTRRatingStyle& style,
                               OutcomeCallback onOutcome, PrimaryAction reviewPrimaryAction, Completion completion)
{
    VTRRatingStore& store = m_services.store;
    if (!store.isEligible(m_services.clock.now())) {
        if (completion) {
            completion();
        }
        return;
    }
    // Recorded before the card is handed over, so the store already knows of this showing when any
    // callback runs.
    store.recordPromptShown(m_services.clock.now());
    // Stays empty without a caller's action, since showReview() tests it to decide whether to open
    // the store page. The wrapper records the conversion itself because that branch never reaches
    // the onConverted hook.
    PrimaryAction wrapped;
    if (reviewPrimaryAction) {
        wrapped = [&store, action = std::move(reviewPrimaryAction)](int stars) {
            store.markConverted();
            action(stars);
        };
    }
    // The lambdas bind to the store object behind the local reference, so they remain valid after
    // this method returns.
    present(presenter, model, style,
            StoreHooks{[&store] { store.incrementDismissCount(); }, [&store] { store.markConverted(); }},
            std::move(onOutcome), std::move(wrapped), std::move(completion));
}

void VTRRating::showPostOnboarding(VTRCardHost* presenter, const VTRRatingModel& model, const VTRRatingStyle& style,
                                   Completion completion)
{
    VTRRatingStore& store = m_services.store;
    // An ineligible call leaves the once-only mark unset, so a later call can still show the
    // prompt.
    if (store.hasShownPostOnboarding() || !store.isEligible(m_services.clock.now())) {
        if (completion) {
            completion();
        }
        return;
    }
    store.markShownPostOnboarding();
    store.recordPromptShown(m_services.clock.now());
    // With no outcome callback and no primary action, the review card's button leads to the store
    // page.
    present(presenter, model, style,
            StoreHooks{[&store] { store.incrementDismissCount(); }, [&store] { store.markConverted(); }}, {}, {},
            std::move(completion));
}

// Called after the star card's dismissal has finished, so a second card never overlaps the first.
// Only a dismissal completes here; after a rating, completion is left to the second step.
void VTRRating::handle(const std::shared_ptr<Showing>& showing, VTRRatingAction action)
{
    switch (action.kind) {
    case VTRRatingAction::Kind::dismiss:
        m_services.report(ReviewGatingEvent::dismissed());
        showing->tell(VTRRatingOutcome::dismissed());
        if (showing->hooks.onDismissed) {
            showing->hooks.onDismissed();
        }
        showing->complete();
        return;
    case VTRRatingAction::Kind::showThankYou:
        showThankYou(showing, action.stars);
        return;
    case VTRRatingAction::Kind::showReview:
        showReview(showing, action.stars);
        return;
    }
}

void VTRRating::showThankYou(const std::shared_ptr<Showing>& showing, int stars)
{
    // Told before the host is checked, so the caller learns the rating even when no second card
    // can appear. The rating event below is reported only when one can.
    showing->tell(VTRRatingOutcome::rated(stars, false));
    if (!showing->presenter) {
        showing->complete();
        return;
    }
    const VTRRatingModel& model = showing->model;
    auto* card = new VTRThankYouCard(
        VTRThankYouCard::Texts{model.thankYouTitle, model.thankYouSubtitle, model.thankYouDismissTitle}, showing->style,
        iconFor(model), [showing] { showing->complete(); });
    m_services.report(ReviewGatingEvent::rating(stars));
    showing->presenter->presentCard(card);
}

void VTRRating::showReview(const std::shared_ptr<Showing>& showing, int stars)
{
    showing->tell(VTRRatingOutcome::rated(stars, true));
    if (!showing->presenter) {
        showing->complete();
        return;
    }
    // Read once, when the card is built: a configuration fetched while it is up does not change
    // the link. A missing link becomes an empty string, which openableStoreLink() refuses.
    const QString storeLink = m_services.storePage ? m_services.storePage().value_or(QString()) : QString();

    // The person tapped the primary button: the caller's action, or the store's page opened here. Only a link
    // actually handed over counts as a conversion.
    auto onPrimary = [this, showing, storeLink, stars] {
        if (showing->reviewPrimaryAction) {
            m_services.report(ReviewGatingEvent::share(ShareResult::accepted));
            showing->reviewPrimaryAction(stars);
            return;
        }
        // Without a conversion hook (the unconditional prompt) the card opens the app's page, not the review form.
        const bool gated = static_cast<bool>(showing->hooks.onConverted);
        // The hook runs only after the opener took a link. If it takes none, the share is reported
        // as declined and no conversion is recorded.
        if (openStorePage(storeLink, gated)) {
            if (gated) {
                showing->hooks.onConverted();
            }
            m_services.report(ReviewGatingEvent::share(ShareResult::accepted));
        } else {
            m_services.report(ReviewGatingEvent::share(ShareResult::declined));
        }
        showing->complete();
    };
    // Closing this card does not run the onDismissed hook, so the store's dismiss count rises only
    // when the star card is dismissed.
    auto onDismiss = [this, showing] {
        m_services.report(ReviewGatingEvent::share(ShareResult::declined));
        showing->complete();
    };
    const VTRRatingModel& model = showing->model;
    auto* card = new VTRReviewCard(
        VTRReviewCard::Texts{model.reviewTitle, model.reviewSubtitle, model.reviewDismissTitle},
        model.reviewPrimaryTitle, showing->style, iconFor(model), stars, std::move(onPrimary), std::move(onDismiss));
    showing->presenter->presentCard(card);
}

// Only the id is taken from the configured text; scheme and host are fixed here. An id of 42 gives
// the path /app/id42, and writeReview adds the query.
std::optional<QUrl> VTRRating::storeAppLink(const QString& storeLink, bool writeReview)
{
    const std::optional<QString> id = appStoreId(storeLink);
    if (!id) {
        return std::nullopt;
    }
    QUrl link;
    link.setScheme(QStringLiteral("itms-apps"));
    link.setHost(QString::fromLatin1(storeAppHost));
    link.setPath(QStringLiteral("/app/id") + *id);
    if (writeReview) {
        link.setQuery(QStringLiteral("action=write-review"));
    }
    return link.isValid() ? std::optional<QUrl>(link) : std::nullopt;
}

std::optional<QUrl> VTRRating::openableStoreLink(const QString& storeLink)
{
    // StrictMode rejects malformed text that the default mode would try to repair.
    const QUrl url(storeLink, QUrl::StrictMode);
    if (storeLink.isEmpty() || !url.isValid() || url.host().isEmpty() || !usesSecureOrLoopbackScheme(url)) {
        return std::nullopt;
    }
    return url;
}

bool VTRRating::openStorePage(const QString& storeLink, bool writeReview)
{
    // The first refusal, whether no id, canOpen() false or open() false, falls through to the
    // configured link. That link is opened as written, so writeReview has no effect on it.
    if (const std::optional<QUrl> app = storeAppLink(storeLink, writeReview);
        app && m_services.opener.canOpen(*app) && m_services.opener.open(*app)) {
        return true;
    }
    const std::optional<QUrl> link = openableStoreLink(storeLink);
    return link && m_services.opener.open(*link);
}
