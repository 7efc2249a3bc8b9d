#pragma once

#include "VTREvent.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <array>

// The services an untyped event can reach: the same four as VTREventDestination, listed in another order. An
// untyped delivery serves them as amplitude, firebase, appsFlyer, corvex.
enum class TargetService
{
    firebase,
    amplitude,
    appsFlyer,
    corvex
};

// The case name ("firebase", "appsFlyer"...), for log details.
QString caseName(TargetService service);

// Well-known names of untyped events. The raw text is the name sent; each key has a fixed default list of
// services, independent of the typed events that share a name.
enum class VTREventKey
{
    testEvent,
    appUpdate,
    userLogin,
    userLogout,
    sessionStart,
    appOpen,
    share,
    coreFeatureUsed,
    reviewGating,
    adImpression,
    adImpressionFailed,
    adImpressionsSession,
    onboardingStart,
    onboardingStep,
    onboardingProcess,
    onboardingComplete,
    consentGained,
    consentResponse,
};

QString rawText(VTREventKey key);
// The services an event tracked by this key goes to, in their stored order.
QList<TargetService> defaultTargetServices(VTREventKey key);

template <> struct VTRRawTextCases<VTREventKey>
{
    static constexpr std::array all = {
        VTREventKey::testEvent,
        VTREventKey::appUpdate,
        VTREventKey::userLogin,
        VTREventKey::userLogout,
        VTREventKey::sessionStart,
        VTREventKey::appOpen,
        VTREventKey::share,
        VTREventKey::coreFeatureUsed,
        VTREventKey::reviewGating,
        VTREventKey::adImpression,
        VTREventKey::adImpressionFailed,
        VTREventKey::adImpressionsSession,
        VTREventKey::onboardingStart,
        VTREventKey::onboardingStep,
        VTREventKey::onboardingProcess,
        VTREventKey::onboardingComplete,
        VTREventKey::consentGained,
        VTREventKey::consentResponse,
    };
};

// Well-known parameter names of untyped events; the raw text is the entry name sent.
enum class VTREventParamKey
{
    attConsentType,
    attScreen,
    attSource,
    attScreenName,
    attStep,
    attTotalSteps,
    attNextScreen,
    attStatus,
    attVariationId,
    attVariant,
    attSuccess,
};

QString rawText(VTREventParamKey key);

template <> struct VTRRawTextCases<VTREventParamKey>
{
    static constexpr std::array all = {
        VTREventParamKey::attConsentType, VTREventParamKey::attScreen,  VTREventParamKey::attSource,
        VTREventParamKey::attScreenName,  VTREventParamKey::attStep,    VTREventParamKey::attTotalSteps,
        VTREventParamKey::attNextScreen,  VTREventParamKey::attStatus,  VTREventParamKey::attVariationId,
        VTREventParamKey::attVariant,     VTREventParamKey::attSuccess,
    };
};

// Parameters of an untyped event given by well-known key.
using VTREventParams = QMap<VTREventParamKey, QVariant>;

// The same parameters under their raw texts, each value unchanged.
QVariantMap toProperties(const VTREventParams& params);
