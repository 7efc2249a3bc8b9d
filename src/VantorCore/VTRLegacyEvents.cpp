/*
 * Maps the event, parameter and service enumerators to fixed texts, and each event to the services
 * it goes to by default. The functions keep no state and do not call one another, except that
 * toProperties() uses the parameter overload of rawText() to turn typed parameters into a map
 * keyed by text. The switches have no default branch, so a compiler that checks enum switches can
 * point out a new enumerator that was not added.
 */
#include "VTRLegacyEvents.h"

// The text repeats the enumerator's own spelling, capitals included ("appsFlyer"), unlike the
// underscore style of the rawText() overloads.
QString caseName(TargetService service)
{
    switch (service) {
    case TargetService::firebase:
        return QStringLiteral("firebase");
    case TargetService::amplitude:
        return QStringLiteral("amplitude");
    case TargetService::appsFlyer:
        return QStringLiteral("appsFlyer");
    case TargetService::corvex:
        return QStringLiteral("corvex");
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer;
    // the result is then a null QString.
    return {};
}

// The texts are written out one by one and not derived from the enumerators, so renaming an
// enumerator leaves its text unchanged.
QString rawText(VTREventKey key)
{
    switch (key) {
    case VTREventKey::testEvent:
        return QStringLiteral("test_event");
    case VTREventKey::appUpdate:
        return QStringLiteral("app_update");
    case VTREventKey::userLogin:
        return QStringLiteral("user_login");
    case VTREventKey::userLogout:
        return QStringLiteral("user_logout");
    case VTREventKey::sessionStart:
        return QStringLiteral("session_start");
    case VTREventKey::appOpen:
        return QStringLiteral("app_open");
    case VTREventKey::share:
        return QStringLiteral("share");
    case VTREventKey::coreFeatureUsed:
        return QStringLiteral("core_feature_used");
    case VTREventKey::reviewGating:
        return QStringLiteral("review_gating");
    case VTREventKey::adImpression:
        return QStringLiteral("ad_impression");
    case VTREventKey::adImpressionFailed:
        return QStringLiteral("ad_impression_failed");
    case VTREventKey::adImpressionsSession:
        return QStringLiteral("ad_impressions_session");
    case VTREventKey::onboardingStart:
        return QStringLiteral("onboarding_start");
    case VTREventKey::onboardingStep:
        return QStringLiteral("onboarding_step");
    case VTREventKey::onboardingProcess:
        return QStringLiteral("onboarding_process");
    case VTREventKey::onboardingComplete:
        return QStringLiteral("onboarding_complete");
    case VTREventKey::consentGained:
        return QStringLiteral("consent_gained");
    case VTREventKey::consentResponse:
        return QStringLiteral("consent_response");
    }
    return {};
}

// Each event belongs to exactly one group, and events with the same targets share a return. Every
// group but that of testEvent includes corvex. An event outside the groups gets an empty list,
// meaning no default target.
QList<TargetService> defaultTargetServices(VTREventKey key)
{
    using enum TargetService;
    switch (key) {
    case VTREventKey::testEvent:
        return {firebase};
    case VTREventKey::appUpdate:
    case VTREventKey::userLogin:
    case VTREventKey::userLogout:
    case VTREventKey::share:
    case VTREventKey::adImpression:
    case VTREventKey::adImpressionFailed:
    case VTREventKey::adImpressionsSession:
        return {firebase, corvex};
    // These two go to corvex alone, so moving them into a neighbouring group would start sending
    // them to further services by default.
    case VTREventKey::sessionStart:
    case VTREventKey::appOpen:
        return {corvex};
    case VTREventKey::coreFeatureUsed:
    case VTREventKey::reviewGating:
    case VTREventKey::onboardingProcess:
    case VTREventKey::onboardingComplete:
        return {firebase, corvex, appsFlyer, amplitude};
    case VTREventKey::onboardingStart:
    case VTREventKey::consentGained:
    case VTREventKey::consentResponse:
        return {appsFlyer, corvex};
    // Unlike the process and complete events of onboarding, a single step is not sent to appsFlyer
    // by default.
    case VTREventKey::onboardingStep:
        return {firebase, amplitude, corvex};
    }
    return {};
}

// toProperties() uses these texts as map keys, so each must stay distinct; two parameters with the
// same text would overwrite each other there.
QString rawText(VTREventParamKey key)
{
    switch (key) {
    case VTREventParamKey::attConsentType:
        return QStringLiteral("att_consent_type");
    case VTREventParamKey::attScreen:
        return QStringLiteral("att_screen");
    case VTREventParamKey::attSource:
        return QStringLiteral("att_source");
    case VTREventParamKey::attScreenName:
        return QStringLiteral("att_screen_name");
    case VTREventParamKey::attStep:
        return QStringLiteral("att_step");
    case VTREventParamKey::attTotalSteps:
        return QStringLiteral("att_total_steps");
    case VTREventParamKey::attNextScreen:
        return QStringLiteral("att_next_screen");
    case VTREventParamKey::attStatus:
        return QStringLiteral("att_status");
    case VTREventParamKey::attVariationId:
        return QStringLiteral("att_variation_id");
    case VTREventParamKey::attVariant:
        return QStringLiteral("att_variant");
    case VTREventParamKey::attSuccess:
        return QStringLiteral("att_success");
    }
    return {};
}

// Replaces each typed key by its text and keeps the value: attStep 2 and attTotalSteps 5 become
// "att_step" 2 and "att_total_steps" 5. Empty parameters give an empty map.
QVariantMap toProperties(const VTREventParams& params)
{
    QVariantMap properties;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        properties.insert(rawText(it.key()), it.value());
    }
    return properties;
}
