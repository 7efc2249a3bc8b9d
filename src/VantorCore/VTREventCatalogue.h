#pragma once

#include "VTRDecimal.h"
#include "VTREvent.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <array>
#include <optional>

class AdSessionStore;

// The library's ready-made event types, for the moments every app of the maker reports the same way. Each is a
// plain value; the host tracks most of them through VTRCore::track, set-up and the consent and rating services send
// the rest.

// One shown ad with its revenue. Creating the value counts the impression in the ad-session counters (once: copies
// do not count again). Its backend-analytics delivery is renamed, and the ad-impression delivery adds one more
// backend-analytics send in the standard ad-revenue form (adRevenueParameters).
class AdImpressionEvent final : public VTREvent
{
public:
    AdImpressionEvent(std::optional<QString> adUnit, std::optional<QString> adNetwork, std::optional<AdFormat> adFormat,
                      std::optional<VTRDecimal> revenue, std::optional<QString> placement,
                      std::optional<QString> mediationSource, AdSessionStore& adSession);

    const std::optional<QString>& adUnit() const { return m_adUnit; }
    const std::optional<QString>& adNetwork() const { return m_adNetwork; }
    std::optional<AdFormat> adFormat() const { return m_adFormat; }
    const std::optional<VTRDecimal>& revenue() const { return m_revenue; }
    const std::optional<QString>& placement() const { return m_placement; }
    const std::optional<QString>& mediationSource() const { return m_mediationSource; }

    void encode(VTREventEncoder& encoder) const override;
    QString key() const override { return QStringLiteral("ad_impression"); }
    QList<VTREventDestination> destinations() const override;
    // "ad_impression_trigger" for firebase, else "ad_impression".
    QString name(VTREventDestination destination) const override;
    // For firebase: the properties with "revenue" moved to "value" (the same number) plus "currency" "USD" when
    // there was a revenue. Else the properties.
    QVariantMap parameters(VTREventDestination destination) const override;
    bool parametersVaryByDestination() const override { return true; }

    // The backend-analytics client's standard ad-impression parameters: "currency" "USD", "ad_platform",
    // "ad_source", "ad_format", "value" (the revenue as a double) and "ad_unit_name" (the ad unit, or the placement
    // when the ad unit is absent or empty), each only when its field has a value.
    QVariantMap adRevenueParameters() const;

private:
    std::optional<QString> m_adUnit;
    std::optional<QString> m_adNetwork;
    std::optional<AdFormat> m_adFormat;
    std::optional<VTRDecimal> m_revenue;
    std::optional<QString> m_placement;
    std::optional<QString> m_mediationSource;
};

// An ad that failed to show.
class AdImpressionFailedEvent final : public VTREvent
{
public:
    AdImpressionFailedEvent(std::optional<QString> adUnit = {}, std::optional<QString> adNetwork = {},
                            std::optional<AdFormat> adFormat = {}, std::optional<QString> errorCode = {},
                            std::optional<QString> errorMessage = {}, std::optional<QString> placement = {},
                            std::optional<QString> mediationSource = {});

    void encode(VTREventEncoder& encoder) const override;
    QString key() const override { return QStringLiteral("ad_impression_failed"); }
    QList<VTREventDestination> destinations() const override;

private:
    std::optional<QString> m_adUnit;
    std::optional<QString> m_adNetwork;
    std::optional<AdFormat> m_adFormat;
    std::optional<QString> m_errorCode;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_placement;
    std::optional<QString> m_mediationSource;
};

// The ads shown since the previous summary, taken from the ad-session counters once per set-up. Its properties
// (and parameters everywhere) are fixed: "ad_revenue_session" (the exact VTRDecimal) and "$add" with the six counts.
class AdImpressionsSessionEvent final : public VTREvent
{
public:
    AdImpressionsSessionEvent(qint64 impressionsCount, VTRDecimal adRevenueSession, qint64 bannerCount,
                              qint64 interstitialCount, qint64 rewardedCount, qint64 nativeCount, qint64 appOpenCount);

    qint64 impressionsCount() const { return m_impressionsCount; }
    const VTRDecimal& adRevenueSession() const { return m_adRevenueSession; }
    qint64 bannerCount() const { return m_bannerCount; }
    qint64 interstitialCount() const { return m_interstitialCount; }
    qint64 rewardedCount() const { return m_rewardedCount; }
    qint64 nativeCount() const { return m_nativeCount; }
    qint64 appOpenCount() const { return m_appOpenCount; }

    void encode(VTREventEncoder& encoder) const override;
    QString key() const override { return QStringLiteral("ad_impressions_session"); }
    QList<VTREventDestination> destinations() const override;
    QVariantMap properties() const override;

    bool operator==(const AdImpressionsSessionEvent& other) const;

private:
    qint64 m_impressionsCount;
    VTRDecimal m_adRevenueSession;
    qint64 m_bannerCount;
    qint64 m_interstitialCount;
    qint64 m_rewardedCount;
    qint64 m_nativeCount;
    qint64 m_appOpenCount;
};

// The app's short version changed since the last launch.
class AppUpdateEvent final : public VTREvent
{
public:
    AppUpdateEvent(std::optional<QString> previousVersion, std::optional<QString> newVersion);

    void encode(VTREventEncoder& encoder) const override;
    QString key() const override { return QStringLiteral("app_update"); }
    QList<VTREventDestination> destinations() const override;

private:
    std::optional<QString> m_previousVersion;
    std::optional<QString> m_newVersion;
};

// What a consent or permission answer was about. The tracking-permission service sends att, the consent service cmp.
enum class ConsentType
{
    att,
    cmp,
    contacts,
    gdpr,
    geo,
    push
};

QString rawText(ConsentType type);

template <> struct VTRRawTextCases<ConsentType>
{
    static constexpr std::array all = {ConsentType::att,  ConsentType::cmp, ConsentType::contacts,
                                       ConsentType::gdpr, ConsentType::geo, ConsentType::push};
};

// The answer to a consent or permission request.
class ConsentResponseEvent final : public VTREvent
{
public:
    ConsentResponseEvent(std::optional<ConsentType> type = {}, std::optional<bool> consentGranted = {});

    void encode(VTREventEncoder& encoder) const override;
    QString key() const override { return QStringLiteral("consent_response"); }
    QList<VTREventDestination> destinations() const override;

private:
    std::optional<ConsentType> m_type;
    std::optional<bool> m_consentGranted;
};

// The person used one of the app's core features, named by the host. Its first use per feature name is reported.
class CoreFeatureUsedEvent final : public VTRFirstUseTrackable
{
public:
    explicit CoreFeatureUsedEvent(QString featureName);

    const QString& featureName() const { return m_featureName; }

    void encode(VTREventEncoder& encoder) const override;
    QString key() const override { return QStringLiteral("core_feature_used"); }
    QList<VTREventDestination> destinations() const override;
    // "core_feature_used." followed by the feature name.
    QString firstUseToken() const override;

private:
    QString m_featureName;
};

// The onboarding finished.
class OnboardingCompleteEvent final : public VTREvent
{
public:
    OnboardingCompleteEvent(std::optional<qint64> totalSteps = {}, std::optional<QString> onboardingVariantName = {});

    void encode(VTREventEncoder& encoder) const override;
    QString key() const override { return QStringLiteral("onboarding_complete"); }
    QList<VTREventDestination> destinations() const override;

private:
    std::optional<qint64> m_totalSteps;
    std::optional<QString> m_onboardingVariantName;
};

// The person reached an onboarding step.
class OnboardingProcessEvent final : public VTREvent
{
public:
    OnboardingProcessEvent(std::optional<qint64> stepNumber = {}, std::optional<QString> onboardingVariantName = {});

    void encode(VTREventEncoder& encoder) const override;
    QString key() const override { return QStringLiteral("onboarding_process"); }
    QList<VTREventDestination> destinations() const override;

private:
    std::optional<qint64> m_stepNumber;
    std::optional<QString> m_onboardingVariantName;
};

// What the person did with the share step of the rating prompt.
enum class ShareResult
{
    accepted,
    declined
};

QString rawText(ShareResult result);

template <> struct VTRRawTextCases<ShareResult>
{
    static constexpr std::array all = {ShareResult::accepted, ShareResult::declined};
};

// What happened to the rating prompt.
class ReviewGatingEvent final : public VTREvent
{
public:
    enum class Outcome
    {
        dismissed,
        rating,
        share
    };

    ReviewGatingEvent(Outcome result, std::optional<qint64> ratingValue = {},
                      std::optional<ShareResult> shareResult = {});

    static ReviewGatingEvent dismissed();
    static ReviewGatingEvent rating(std::optional<qint64> ratingValue);
    static ReviewGatingEvent share(ShareResult shareResult);

    void encode(VTREventEncoder& encoder) const override;
    QString key() const override { return QStringLiteral("review_gating"); }
    QList<VTREventDestination> destinations() const override;

private:
    Outcome m_result;
    std::optional<qint64> m_ratingValue;
    std::optional<ShareResult> m_shareResult;
};

QString rawText(ReviewGatingEvent::Outcome outcome);

template <> struct VTRRawTextCases<ReviewGatingEvent::Outcome>
{
    static constexpr std::array all = {ReviewGatingEvent::Outcome::dismissed, ReviewGatingEvent::Outcome::rating,
                                       ReviewGatingEvent::Outcome::share};
};

// A session of the app started. Set-up sends one organic session start per set-up.
class SessionStartEvent final : public VTREvent
{
public:
    enum class SessionStartSource
    {
        deeplink,
        notification,
        organic
    };

    SessionStartEvent(SessionStartSource source, std::optional<QString> deepLinkUrl = {},
                      std::optional<QString> campaignId = {});

    static SessionStartEvent organic();
    // The URL's full text as deepLinkUrl.
    static SessionStartEvent deeplink(const QUrl& url);
    static SessionStartEvent notification(std::optional<QString> campaignId);

    void encode(VTREventEncoder& encoder) const override;
    QString key() const override { return QStringLiteral("session_start"); }
    QList<VTREventDestination> destinations() const override;

private:
    SessionStartSource m_source;
    std::optional<QString> m_deepLinkUrl;
    std::optional<QString> m_campaignId;
};

QString rawText(SessionStartEvent::SessionStartSource source);

template <> struct VTRRawTextCases<SessionStartEvent::SessionStartSource>
{
    static constexpr std::array all = {SessionStartEvent::SessionStartSource::deeplink,
                                       SessionStartEvent::SessionStartSource::notification,
                                       SessionStartEvent::SessionStartSource::organic};
};
