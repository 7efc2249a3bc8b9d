/*
 * Turns the library's ready-made events into what the dispatcher sends. An event is a value whose
 * fields are set by its constructor; encode() hands them to an encoder under fixed names, and
 * destinations() lists the services that get the event. The rawText overloads give the enum fields
 * their spelling as text. AdImpressionEvent departs from this pattern by giving firebase another
 * name and parameter shape, and AdImpressionsSessionEvent by building its properties itself.
 * Constructing an AdImpressionEvent also records it in the ad-session store, so build one only for
 * an ad that was shown.
 */
#include "VTREventCatalogue.h"

#include "VTRCounters.h"

using enum VTREventDestination;

namespace {

const QString kCurrency = QStringLiteral("currency");
// Revenue is labelled as US dollars wherever it is sent with a currency. Nothing here converts
// amounts, so callers must pass the revenue in dollars.
const QString kUsd = QStringLiteral("USD");

} // namespace

// The store is used only during construction and no reference to it is kept, so a copy held by a
// queued job does not depend on the store's lifetime.
AdImpressionEvent::AdImpressionEvent(std::optional<QString> adUnit, std::optional<QString> adNetwork,
                                     std::optional<AdFormat> adFormat, std::optional<VTRDecimal> revenue,
                                     std::optional<QString> placement, std::optional<QString> mediationSource,
                                     AdSessionStore& adSession)
{
    // Counted here, in the one constructor that takes the fields; copying the value does not count it again.
    adSession.recordImpression(adFormat, revenue);
    // The moves must come after the count above: recordImpression reads revenue, and once moved
    // from, the optional would still be set but hold a decimal of unspecified value. That is why
    // the fields are assigned in the body and not in an initializer list.
    m_adUnit = std::move(adUnit);
    m_adNetwork = std::move(adNetwork);
    m_adFormat = adFormat;
    m_revenue = std::move(revenue);
    m_placement = std::move(placement);
    m_mediationSource = std::move(mediationSource);
}

void AdImpressionEvent::encode(VTREventEncoder& encoder) const
{
    encoder.encode(u"adUnit", m_adUnit);
    encoder.encode(u"adNetwork", m_adNetwork);
    encoder.encode(u"adFormat", m_adFormat);
    // parameters() looks for a property with this same name, so keep the two spellings in step.
    encoder.encode(u"revenue", m_revenue);
    encoder.encode(u"placement", m_placement);
    encoder.encode(u"mediationSource", m_mediationSource);
}

QList<VTREventDestination> AdImpressionEvent::destinations() const
{
    // Amplitude is left out here; it gets the totals through AdImpressionsSessionEvent instead of
    // one event per ad.
    return {corvex, appsFlyer, firebase};
}

QString AdImpressionEvent::name(VTREventDestination destination) const
{
    // The firebase name differs because the dispatcher may also send firebase an "ad_impression"
    // built from adRevenueParameters(). With the same name, one ad would appear there twice under
    // "ad_impression".
    return destination == firebase ? QStringLiteral("ad_impression_trigger") : key();
}

QVariantMap AdImpressionEvent::parameters(VTREventDestination destination) const
{
    // This is a local copy, so the firebase changes below do not reach the parameters of the other
    // destinations.
    QVariantMap parameters = properties();
    if (destination != firebase) {
        return parameters;
    }
    const auto revenue = parameters.constFind(QStringLiteral("revenue"));
    if (revenue != parameters.cend()) {
        // The value is copied out first because erase() invalidates the iterator it is read
        // through. For example, {revenue: 0.02, placement: "home"} becomes {value: 0.02, currency:
        // "USD", placement: "home"}. Without a revenue the map stays as it was and gets no
        // currency either.
        const QVariant value = *revenue;
        parameters.erase(revenue);
        parameters.insert(QStringLiteral("value"), value);
        parameters.insert(kCurrency, kUsd);
    }
    return parameters;
}

QVariantMap AdImpressionEvent::adRevenueParameters() const
{
    // The currency goes in before the checks, so it is present even when there is no revenue,
    // unlike in parameters().
    QVariantMap parameters{{kCurrency, kUsd}};
    if (m_mediationSource) {
        parameters.insert(QStringLiteral("ad_platform"), *m_mediationSource);
    }
    if (m_adNetwork) {
        parameters.insert(QStringLiteral("ad_source"), *m_adNetwork);
    }
    if (m_adFormat) {
        parameters.insert(QStringLiteral("ad_format"), rawText(*m_adFormat));
    }
    if (m_revenue) {
        // The standard form takes a plain number, so digits beyond a double's precision are lost
        // in this send; m_revenue itself stays exact.
        parameters.insert(QStringLiteral("value"), m_revenue->toDouble());
    }
    // An empty ad unit counts as missing. With ad unit "" and placement "home", ad_unit_name is
    // "home"; with ad unit "top" it is "top" and the placement is not sent in this form. If the ad
    // unit is missing or empty and there is no placement, the key is left out.
    if (m_adUnit && !m_adUnit->isEmpty()) {
        parameters.insert(QStringLiteral("ad_unit_name"), *m_adUnit);
    } else if (m_placement) {
        parameters.insert(QStringLiteral("ad_unit_name"), *m_placement);
    }
    return parameters;
}

AdImpressionFailedEvent::AdImpressionFailedEvent(std::optional<QString> adUnit, std::optional<QString> adNetwork,
                                                 std::optional<AdFormat> adFormat, std::optional<QString> errorCode,
                                                 std::optional<QString> errorMessage, std::optional<QString> placement,
                                                 std::optional<QString> mediationSource)
    : m_adUnit(std::move(adUnit)), m_adNetwork(std::move(adNetwork)), m_adFormat(adFormat),
      m_errorCode(std::move(errorCode)), m_errorMessage(std::move(errorMessage)), m_placement(std::move(placement)),
      m_mediationSource(std::move(mediationSource))
{}

void AdImpressionFailedEvent::encode(VTREventEncoder& encoder) const
{
    encoder.encode(u"adUnit", m_adUnit);
    encoder.encode(u"adNetwork", m_adNetwork);
    encoder.encode(u"adFormat", m_adFormat);
    encoder.encode(u"errorCode", m_errorCode);
    encoder.encode(u"errorMessage", m_errorMessage);
    encoder.encode(u"placement", m_placement);
    encoder.encode(u"mediationSource", m_mediationSource);
}

QList<VTREventDestination> AdImpressionFailedEvent::destinations() const
{
    // All four services get failures, including Amplitude, which does not get the single
    // successful impressions.
    return {corvex, amplitude, appsFlyer, firebase};
}

AdImpressionsSessionEvent::AdImpressionsSessionEvent(qint64 impressionsCount, VTRDecimal adRevenueSession,
                                                     qint64 bannerCount, qint64 interstitialCount, qint64 rewardedCount,
                                                     qint64 nativeCount, qint64 appOpenCount)
    : m_impressionsCount(impressionsCount), m_adRevenueSession(std::move(adRevenueSession)), m_bannerCount(bannerCount),
      m_interstitialCount(interstitialCount), m_rewardedCount(rewardedCount), m_nativeCount(nativeCount),
      m_appOpenCount(appOpenCount)
{}

void AdImpressionsSessionEvent::encode(VTREventEncoder& encoder) const
{
    // properties() below does not go through these calls. A new count therefore has to be added
    // here, in properties() and in operator==.
    encoder.encode(u"impressionsCount", m_impressionsCount);
    encoder.encode(u"adRevenueSession", m_adRevenueSession);
    encoder.encode(u"bannerCount", m_bannerCount);
    encoder.encode(u"interstitialCount", m_interstitialCount);
    encoder.encode(u"rewardedCount", m_rewardedCount);
    encoder.encode(u"nativeCount", m_nativeCount);
    encoder.encode(u"appOpenCount", m_appOpenCount);
}

bool AdImpressionsSessionEvent::operator==(const AdImpressionsSessionEvent& other) const
{
    // The revenue is compared as a decimal, not as a rounded double, so two summaries are equal
    // only when that amount and all six counts match.
    return m_impressionsCount == other.m_impressionsCount && m_adRevenueSession == other.m_adRevenueSession &&
           m_bannerCount == other.m_bannerCount && m_interstitialCount == other.m_interstitialCount &&
           m_rewardedCount == other.m_rewardedCount && m_nativeCount == other.m_nativeCount &&
           m_appOpenCount == other.m_appOpenCount;
}

QList<VTREventDestination> AdImpressionsSessionEvent::destinations() const
{
    return {corvex, amplitude};
}

QVariantMap AdImpressionsSessionEvent::properties() const
{
    // The revenue stays an exact decimal here, never a double.
    const QVariantMap counts{
        {QStringLiteral("impressions_count"), m_impressionsCount},
        {QStringLiteral("banner_count"), m_bannerCount},
        {QStringLiteral("interstitial_count"), m_interstitialCount},
        {QStringLiteral("rewarded_count"), m_rewardedCount},
        {QStringLiteral("native_count"), m_nativeCount},
        {QStringLiteral("app_open_count"), m_appOpenCount},
    };
    // The counts are nested under "$add" while the revenue stays at the top level. Two banners and
    // one rewarded ad give impressions_count 3, banner_count 2 and rewarded_count 1 inside "$add";
    // the counts that are zero are still included.
    return {
        {QStringLiteral("ad_revenue_session"), QVariant::fromValue(m_adRevenueSession)},
        {QStringLiteral("$add"), counts},
    };
}

AppUpdateEvent::AppUpdateEvent(std::optional<QString> previousVersion, std::optional<QString> newVersion)
    : m_previousVersion(std::move(previousVersion)), m_newVersion(std::move(newVersion))
{}

void AppUpdateEvent::encode(VTREventEncoder& encoder) const
{
    encoder.encode(u"previousVersion", m_previousVersion);
    encoder.encode(u"newVersion", m_newVersion);
}

QList<VTREventDestination> AppUpdateEvent::destinations() const
{
    return {corvex, amplitude};
}

QString rawText(ConsentType type)
{
    // There is no default case, so a compiler with switch warnings on can point out a new
    // enumerator that has no text. Such an enumerator also has to be added to the VTRRawTextCases
    // list in the header.
    switch (type) {
    case ConsentType::att:
        return QStringLiteral("att");
    case ConsentType::cmp:
        return QStringLiteral("cmp");
    case ConsentType::contacts:
        return QStringLiteral("contacts");
    case ConsentType::gdpr:
        return QStringLiteral("gdpr");
    case ConsentType::geo:
        return QStringLiteral("geo");
    case ConsentType::push:
        return QStringLiteral("push");
    }
    // Reached only by a value outside the named enumerators, for example one made by a cast; the
    // result is then a null string.
    return {};
}

ConsentResponseEvent::ConsentResponseEvent(std::optional<ConsentType> type, std::optional<bool> consentGranted)
    : m_type(type), m_consentGranted(consentGranted)
{}

void ConsentResponseEvent::encode(VTREventEncoder& encoder) const
{
    encoder.encode(u"type", m_type);
    encoder.encode(u"consentGranted", m_consentGranted);
}

QList<VTREventDestination> ConsentResponseEvent::destinations() const
{
    // Firebase is not among the receivers of consent answers.
    return {corvex, amplitude, appsFlyer};
}

CoreFeatureUsedEvent::CoreFeatureUsedEvent(QString featureName) : m_featureName(std::move(featureName)) {}

void CoreFeatureUsedEvent::encode(VTREventEncoder& encoder) const
{
    encoder.encode(u"featureName", m_featureName);
}

QList<VTREventDestination> CoreFeatureUsedEvent::destinations() const
{
    return {corvex, amplitude, appsFlyer, firebase};
}

QString CoreFeatureUsedEvent::firstUseToken() const
{
    // The feature name is used unchanged, so "export" gives "core_feature_used.export" and
    // "Export" gives a different token. Changing the prefix changes the token of each feature, and
    // features already used would be looked up under a new one.
    return QStringLiteral("core_feature_used.") + m_featureName;
}

OnboardingCompleteEvent::OnboardingCompleteEvent(std::optional<qint64> totalSteps,
                                                 std::optional<QString> onboardingVariantName)
    : m_totalSteps(totalSteps), m_onboardingVariantName(std::move(onboardingVariantName))
{}

void OnboardingCompleteEvent::encode(VTREventEncoder& encoder) const
{
    encoder.encode(u"totalSteps", m_totalSteps);
    encoder.encode(u"onboardingVariantName", m_onboardingVariantName);
}

QList<VTREventDestination> OnboardingCompleteEvent::destinations() const
{
    return {corvex, amplitude, appsFlyer, firebase};
}

OnboardingProcessEvent::OnboardingProcessEvent(std::optional<qint64> stepNumber,
                                               std::optional<QString> onboardingVariantName)
    : m_stepNumber(stepNumber), m_onboardingVariantName(std::move(onboardingVariantName))
{}

void OnboardingProcessEvent::encode(VTREventEncoder& encoder) const
{
    encoder.encode(u"stepNumber", m_stepNumber);
    encoder.encode(u"onboardingVariantName", m_onboardingVariantName);
}

QList<VTREventDestination> OnboardingProcessEvent::destinations() const
{
    return {corvex, amplitude, appsFlyer, firebase};
}

QString rawText(ShareResult result)
{
    switch (result) {
    case ShareResult::accepted:
        return QStringLiteral("accepted");
    case ShareResult::declined:
        return QStringLiteral("declined");
    }
    return {};
}

ReviewGatingEvent::ReviewGatingEvent(Outcome result, std::optional<qint64> ratingValue,
                                     std::optional<ShareResult> shareResult)
    : m_result(result), m_ratingValue(ratingValue), m_shareResult(shareResult)
{}

ReviewGatingEvent ReviewGatingEvent::dismissed()
{
    // The three factories fill only the fields that belong to their outcome. The public
    // constructor does not check this, so prefer the factories; a dismissal carries neither a
    // rating nor a share result.
    return ReviewGatingEvent(Outcome::dismissed);
}

ReviewGatingEvent ReviewGatingEvent::rating(std::optional<qint64> ratingValue)
{
    // The rating may be absent even for this outcome, so readers of the event cannot rely on a
    // number being there.
    return ReviewGatingEvent(Outcome::rating, ratingValue);
}

ReviewGatingEvent ReviewGatingEvent::share(ShareResult shareResult)
{
    // nullopt fills the rating's place, because the share result is the constructor's third
    // argument.
    return ReviewGatingEvent(Outcome::share, std::nullopt, shareResult);
}

void ReviewGatingEvent::encode(VTREventEncoder& encoder) const
{
    encoder.encode(u"result", m_result);
    encoder.encode(u"ratingValue", m_ratingValue);
    encoder.encode(u"shareResult", m_shareResult);
}

QList<VTREventDestination> ReviewGatingEvent::destinations() const
{
    return {corvex, amplitude};
}

QString rawText(ReviewGatingEvent::Outcome outcome)
{
    switch (outcome) {
    case ReviewGatingEvent::Outcome::dismissed:
        return QStringLiteral("dismissed");
    case ReviewGatingEvent::Outcome::rating:
        return QStringLiteral("rating");
    case ReviewGatingEvent::Outcome::share:
        return QStringLiteral("share");
    }
    return {};
}

SessionStartEvent::SessionStartEvent(SessionStartSource source, std::optional<QString> deepLinkUrl,
                                     std::optional<QString> campaignId)
    : m_source(source), m_deepLinkUrl(std::move(deepLinkUrl)), m_campaignId(std::move(campaignId))
{}

SessionStartEvent SessionStartEvent::organic()
{
    return SessionStartEvent(SessionStartSource::organic);
}

SessionStartEvent SessionStartEvent::deeplink(const QUrl& url)
{
    // FullyEncoded keeps the text in plain ASCII: a space in the query comes out as %20, and
    // accented letters there are percent-encoded as UTF-8. An empty URL still gives a deepLinkUrl
    // that is present but empty, which differs from the absent one of the other two factories.
    return SessionStartEvent(SessionStartSource::deeplink, url.toString(QUrl::FullyEncoded));
}

SessionStartEvent SessionStartEvent::notification(std::optional<QString> campaignId)
{
    // The campaign is optional, so a session opened from a notification without one is still told
    // apart by its source.
    return SessionStartEvent(SessionStartSource::notification, std::nullopt, std::move(campaignId));
}

void SessionStartEvent::encode(VTREventEncoder& encoder) const
{
    encoder.encode(u"source", m_source);
    encoder.encode(u"deepLinkUrl", m_deepLinkUrl);
    encoder.encode(u"campaignId", m_campaignId);
}

QList<VTREventDestination> SessionStartEvent::destinations() const
{
    return {corvex, amplitude, appsFlyer};
}

QString rawText(SessionStartEvent::SessionStartSource source)
{
    switch (source) {
    case SessionStartEvent::SessionStartSource::deeplink:
        return QStringLiteral("deeplink");
    case SessionStartEvent::SessionStartSource::notification:
        return QStringLiteral("notification");
    case SessionStartEvent::SessionStartSource::organic:
        return QStringLiteral("organic");
    }
    // As in the other rawText overloads, only a value outside the enumerators gets here.
    return {};
}
