#pragma once

#include "VTRRatingStore.h"
#include "VTRRatingTypes.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class Clock;
class ReviewGatingEvent;
class UrlOpener;
class VTRCardHost;

// The rating prompt's flow: shows the star card, then, by how it ended, nothing, the thank-you card (a rating below
// the threshold) or the review card that leads to the store's write-review page. It tells the caller the outcome,
// reports each step as a "review_gating" event and feeds the rating store. Three entry points: present() shows the
// card unconditionally and touches no counter; showIfEligible() is the gated prompt after a use of the core
// feature; showPostOnboarding() the gated prompt that runs once per installation after onboarding.
//
// `completion` is called exactly once at the end of every path, except when the caller's own primary action ran
// from the review card. The review card sends exactly one share outcome, when the person acts: "accepted" only when
// the caller's primary action ran or a store link was handed to the opener, "declined" otherwise; a conversion is
// recorded only together with "accepted". Store links from the configuration open only over https (loopback http in
// tests); the store-app link built here from the link's digits may open as well. Main thread only.
class VTRRating
{
public:
    using OutcomeCallback = std::function<void(VTRRatingOutcome)>;
    using PrimaryAction = std::function<void(int stars)>;
    using Completion = std::function<void()>;

    // The App Store's host in the store-app link ("itms-apps://<host>/app/id<digits>").
    static constexpr auto storeAppHost = "apps.apple.com";

    struct Services
    {
        VTRRatingStore& store;
        Clock& clock;
        UrlOpener& opener;
        // Hands one event to the pending event queue.
        std::function<void(const ReviewGatingEvent&)> report;
        // The store page of the last configuration fetched; nullopt without one.
        std::function<std::optional<QString>()> storePage;
        // The app's own icon, for a model without an icon; empty without one.
        std::function<QUrl()> appIcon;
    };

    // The store hooks a gated flow passes: dismissals and conversions counted in the rating store.
    struct StoreHooks
    {
        Completion onDismissed;
        Completion onConverted;
    };

    explicit VTRRating(Services services);

    void present(VTRCardHost* presenter, const VTRRatingModel& model, const VTRRatingStyle& style, StoreHooks hooks,
                 OutcomeCallback onOutcome, PrimaryAction reviewPrimaryAction, Completion completion);
    void showIfEligible(VTRCardHost* presenter, const VTRRatingModel& model, const VTRRatingStyle& style,
                        OutcomeCallback onOutcome, PrimaryAction reviewPrimaryAction, Completion completion);
    void showPostOnboarding(VTRCardHost* presenter, const VTRRatingModel& model, const VTRRatingStyle& style,
                            Completion completion);

    // Hands the store's write-review page for the app (or, with writeReview false, its page) to the opener, or the
    // store link itself when no store-app link can be opened. True when a link was handed over and taken.
    bool openStorePage(const QString& storeLink, bool writeReview);

    // "itms-apps://<host>/app/id<digits>", with "?action=write-review" when asked; nullopt without digits.
    static std::optional<QUrl> storeAppLink(const QString& storeLink, bool writeReview);
    // A store link as outside text may open: a valid https link (plain http only on a loopback host).
    static std::optional<QUrl> openableStoreLink(const QString& storeLink);

private:
    struct Showing;
    void handle(const std::shared_ptr<Showing>& showing, VTRRatingAction action);
    void showReview(const std::shared_ptr<Showing>& showing, int stars);
    void showThankYou(const std::shared_ptr<Showing>& showing, int stars);
    QUrl iconFor(const VTRRatingModel& model) const;

    Services m_services;
};
