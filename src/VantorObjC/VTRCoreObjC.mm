#import "VTRCoreObjC.h"

#import "VTRObjCBridge.h"

#include "VTRCore.h"
#include "VTRCounters.h"
#include "VTRDecimal.h"
#include "VTREventCatalogue.h"
#include "VTRLegacyEvents.h"
#include "VTRRatingCards.h"
#include "VTRServerConfiguration.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <limits>

using namespace VTRObjCBridge;

namespace {

// The facade's only state: the host's delegates as it last stored them, held strongly for the life of the process.
id<VTRCoreObjCDelegate> storedDelegate = nil;
id<VTRDynamicLinksObjCDelegate> storedDynamicLinksDelegate = nil;

void storeDelegate(id<VTRCoreObjCDelegate> delegate)
{
    [delegate retain];
    [storedDelegate release];
    storedDelegate = delegate;
}

void storeDynamicLinksDelegate(id<VTRDynamicLinksObjCDelegate> delegate)
{
    [delegate retain];
    [storedDynamicLinksDelegate release];
    storedDynamicLinksDelegate = delegate;
}

// Runs `work` on the main thread's event loop, on a later turn.
void onMainThreadLater(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

std::function<void()> toCompletion(void (^completion)(void))
{
    if (!completion) {
        return {};
    }
    return [held = hold(completion)] {
        const ThreadScope scope;
        held->get()();
    };
}

// The rating model the short forms show, and whose thank-you texts the nine-text form takes.
VTRRatingModel defaultRatingModel()
{
    return VTRRatingModel{.minimumStarsForRedirect = 4,
                          .icon = QUrl(),
                          .title = QStringLiteral("Enjoying the app?"),
                          .subtitle = QStringLiteral("We would love to hear your feedback."),
                          .dismissTitle = QStringLiteral("Not now"),
                          .reviewTitle = QStringLiteral("Thanks for your feedback!"),
                          .reviewSubtitle = QStringLiteral("Let others know about your experience."),
                          .reviewPrimaryTitle = QStringLiteral("Write a Review"),
                          .reviewDismissTitle = QStringLiteral("Not now"),
                          .thankYouTitle = QStringLiteral("Thank you!"),
                          .thankYouSubtitle = QStringLiteral("We appreciate you sharing your experience."),
                          .thankYouDismissTitle = QStringLiteral("Close")};
}

VTRRatingModel ratingModel(NSInteger minimumStarsForRedirect, NSURL* icon, NSString* title, NSString* subtitle,
                           NSString* dismissTitle, NSString* reviewTitle, NSString* reviewSubtitle,
                           NSString* reviewPrimaryTitle, NSString* reviewDismissTitle, NSString* thankYouTitle,
                           NSString* thankYouSubtitle, NSString* thankYouDismissTitle)
{
    return VTRRatingModel{.minimumStarsForRedirect = qint64(minimumStarsForRedirect),
                          .icon = toQUrl(icon),
                          .title = toQString(title),
                          .subtitle = toQString(subtitle),
                          .dismissTitle = toQString(dismissTitle),
                          .reviewTitle = toQString(reviewTitle),
                          .reviewSubtitle = toOptionalQString(reviewSubtitle),
                          .reviewPrimaryTitle = toQString(reviewPrimaryTitle),
                          .reviewDismissTitle = toOptionalQString(reviewDismissTitle),
                          .thankYouTitle = toQString(thankYouTitle),
                          .thankYouSubtitle = toOptionalQString(thankYouSubtitle),
                          .thankYouDismissTitle = toOptionalQString(thankYouDismissTitle)};
}

// 0 is no format; a value the enumeration does not know counts as no format too.
std::optional<AdFormat> toAdFormat(VTRAdFormatObjC format)
{
    const NSInteger value = format;
    if (value < VTRAdFormatObjCBanner || value > VTRAdFormatObjCNative) {
        return std::nullopt;
    }
    return AdFormat(value - VTRAdFormatObjCBanner);
}

// A network the enumeration does not know is reported as a custom mediation.
VTRAdMediationNetwork toMediationNetwork(VTRAdMediationNetworkObjC network)
{
    const NSInteger value = network;
    if (value < VTRAdMediationNetworkObjCGoogleAdMob || value > VTRAdMediationNetworkObjCDirectMonetization) {
        return VTRAdMediationNetwork::customMediation;
    }
    return VTRAdMediationNetwork(value);
}

// The revenue from the number's decimal text, so that 0.1 stays 0.1; from its double value when the text is no
// decimal number.
std::optional<VTRDecimal> toRevenue(NSNumber* revenue)
{
    if (!revenue) {
        return std::nullopt;
    }
    if (std::optional<VTRDecimal> decimal = VTRDecimal::fromString(toQString([revenue stringValue]))) {
        return decimal;
    }
    return VTRDecimal::fromDouble([revenue doubleValue]);
}

std::optional<TargetService> toTargetService(NSString* name)
{
    const QString lowered = toQString(name).toLower();
    if (lowered == u"firebase") {
        return TargetService::firebase;
    }
    if (lowered == u"amplitude") {
        return TargetService::amplitude;
    }
    if (lowered == u"appsflyer") {
        return TargetService::appsFlyer;
    }
    if (lowered == u"corvex") {
        return TargetService::corvex;
    }
    return std::nullopt;
}

} // namespace

@implementation VTRCoreObjC

// --- Set-up and delegates ---

+ (void)setupWithConfiguration:(VTRCoreConfigurationObjC*)configuration
{
    if (configuration.delegate) {
        storeDelegate(configuration.delegate);
    }
    if (configuration.dynamicLinksDelegate) {
        storeDynamicLinksDelegate(configuration.dynamicLinksDelegate);
    }
    VTRCore::setup(toCoreConfiguration(configuration));
}

+ (void)applicationDidBecomeActive
{}

+ (id<VTRCoreObjCDelegate>)delegate
{
    return storedDelegate;
}

+ (void)setDelegate:(id<VTRCoreObjCDelegate>)delegate
{
    storeDelegate(delegate);
    VTRCore::setDelegate(wrapDelegate(delegate));
}

+ (id<VTRDynamicLinksObjCDelegate>)dynamicLinksDelegate
{
    return storedDynamicLinksDelegate;
}

+ (void)setDynamicLinksDelegate:(id<VTRDynamicLinksObjCDelegate>)delegate
{
    storeDynamicLinksDelegate(delegate);
    VTRCore::setDynamicLinksDelegate(wrapDynamicLinksDelegate(delegate));
}

// --- State ---

+ (VTRCMPResultObjC*)cmpResult
{
    const std::optional<VTRCMPResult> result = VTRCore::cmpResult();
    return result ? toCMPResultObjC(*result) : nil;
}

+ (VTRATTStatusObjC)attStatus
{
    return VTRATTStatusObjC(VTRCore::attStatus());
}

+ (VTRServerConfigurationObjC*)serverConfig
{
    const std::shared_ptr<const VTRServerConfiguration> configuration = VTRCore::serverConfig();
    return configuration ? toServerConfigurationObjC(*configuration) : nil;
}

+ (VTRAgConfigurationObjC*)agConfig
{
    return toAgConfigurationObjC(AgConfiguration{.values = VTRCore::agConfig()});
}

// --- Consent and tracking ---

+ (void)requestCMPFromViewController:(VTRPresenterHandle)presenter
                       isForUnderAge:(BOOL)isForUnderAge
                         debugConfig:(VTRCMPDebugConfigObjC*)debugConfig
                          completion:(void (^)(VTRCMPResultObjC*))completion
{
    // The request starts on a later turn of the main thread's event loop, also when called there, so the member
    // always returns before the request finishes.
    std::optional<VTRCMPDebugConfig> debug = toDebugConfig(debugConfig);
    onMainThreadLater([presenter = QPointer<QObject>(static_cast<QObject*>(presenter)), isForUnderAge,
                       debug = std::move(debug), held = hold(completion)]() mutable {
        VTRCore::requestCMP(std::move(presenter), isForUnderAge, std::move(debug), [held](const VTRCMPResult& result) {
            if (held) {
                const ThreadScope scope;
                held->get()(toCMPResultObjC(result));
            }
        });
    });
}

+ (void)requestATTWithCompletion:(void (^)(VTRATTStatusObjC))completion
{
    onMainThreadLater([held = hold(completion)] {
        VTRCore::requestATT([held](VTRATTStatus status) {
            if (held) {
                const ThreadScope scope;
                held->get()(VTRATTStatusObjC(status));
            }
        });
    });
}

// --- Push notifications and deep links ---

+ (void)requestPushNotificationsPermission
{
    VTRCore::requestPushNotificationsPermission();
}

+ (void)generateSingularDynamicLinkWithBaseLink:(NSString*)baseLink
                                   referrerName:(NSString*)referrerName
                                     referrerId:(NSString*)referrerId
                                         params:(NSDictionary*)params
                                  generatedLink:(void (^)(NSString*))generatedLink
{
    VTRCore::generateSingularDynamicLink(toQString(baseLink), toQString(referrerName), toQString(referrerId),
                                         toQVariantMap(params),
                                         [held = hold(generatedLink)](const std::optional<QString>& link) {
                                             if (held) {
                                                 const ThreadScope scope;
                                                 held->get()(toNSString(link));
                                             }
                                         });
}

+ (void)generateAppsflyerDynamicLinkWithReferrerName:(NSString*)referrerName
                                          referrerId:(NSString*)referrerId
                                              params:(NSDictionary*)params
                                       generatedLink:(void (^)(NSString*))generatedLink
{
    VTRCore::generateAppsflyerDynamicLink(toQString(referrerName), toQString(referrerId), toQVariantMap(params),
                                          [held = hold(generatedLink)](const std::optional<QString>& link) {
                                              if (held) {
                                                  const ThreadScope scope;
                                                  held->get()(toNSString(link));
                                              }
                                          });
}

+ (void)handleWarmStartWithURL:(NSURL*)url
{
    VTRCore::handleOpenUrl(toQUrl(url), std::nullopt);
}

+ (void)handleWarmStartWithUserActivity:(VTRUserActivityObjC*)userActivity
{
    VTRCore::continueUserActivity(VTRUserActivity{.activityType = toQString(userActivity.activityType),
                                                  .webpageUrl = toQUrl(userActivity.webpageURL),
                                                  .userInfo = toQVariantMap(userActivity.userInfo)});
}

// --- Events ---

+ (void)trackEventKey:(NSString*)eventKey properties:(NSDictionary*)properties
{
    const std::optional<VTREventKey> key = fromRawText<VTREventKey>(toQString(eventKey));
    if (!key) {
        return;
    }
    VTRCore::trackRawEvent(rawText(*key), toOptionalQVariantMap(properties), defaultTargetServices(*key));
}

+ (void)trackRawEvent:(NSString*)eventName properties:(NSDictionary*)properties targetServices:(NSArray*)targetServices
{
    QList<TargetService> services;
    for (id name in targetServices) {
        if (![name isKindOfClass:[NSString class]]) {
            continue;
        }
        if (const std::optional<TargetService> service = toTargetService(name)) {
            services.append(*service);
        }
    }
    VTRCore::trackRawEvent(toQString(eventName), toOptionalQVariantMap(properties), services);
}

+ (void)trackAdImpressionWithAdUnit:(NSString*)adUnit
                          adNetwork:(NSString*)adNetwork
                           adFormat:(VTRAdFormatObjC)adFormat
                            revenue:(NSNumber*)revenue
                          placement:(NSString*)placement
                    mediationSource:(NSString*)mediationSource
{
    const std::shared_ptr<AdSessionStore> adSession = VTRCore::adSessionStore();
    if (!adSession) {
        // Before Vantor is installed nothing can count the impression; VTRCore drops its events then too.
        return;
    }
    // The event counts itself in the ad-session counters as it is built: once.
    VTRCore::track(AdImpressionEvent(toOptionalQString(adUnit), toOptionalQString(adNetwork), toAdFormat(adFormat),
                                     toRevenue(revenue), toOptionalQString(placement),
                                     toOptionalQString(mediationSource), *adSession));
}

+ (void)logAdRevenueWithMonetizationNetwork:(NSString*)monetizationNetwork
                           mediationNetwork:(VTRAdMediationNetworkObjC)mediationNetwork
                                     amount:(double)amount
                                   currency:(NSString*)currency
                       additionalParameters:(NSDictionary*)additionalParameters
{
    VTRCore::logAdRevenue(toQString(monetizationNetwork), toMediationNetwork(mediationNetwork), amount,
                          toQString(currency), toOptionalQVariantMap(additionalParameters));
}

// --- Rating prompt ---

+ (void)showRatingFromViewController:(VTRPresenterHandle)presenter
{
    [self showRatingFromViewController:presenter completion:nil];
}

+ (void)showRatingFromViewController:(VTRPresenterHandle)presenter completion:(void (^)(void))completion
{
    VTRCore::showRating(presenter, defaultRatingModel(), VTRRatingStyle::defaultStyle(), {}, toCompletion(completion));
}

+ (void)showRatingFromViewController:(VTRPresenterHandle)presenter
             minimumStarsForRedirect:(NSInteger)minimumStarsForRedirect
                                icon:(NSURL*)icon
                               title:(NSString*)title
                            subtitle:(NSString*)subtitle
                        dismissTitle:(NSString*)dismissTitle
                         reviewTitle:(NSString*)reviewTitle
                      reviewSubtitle:(NSString*)reviewSubtitle
                  reviewPrimaryTitle:(NSString*)reviewPrimaryTitle
                  reviewDismissTitle:(NSString*)reviewDismissTitle
                          completion:(void (^)(void))completion
{
    const VTRRatingModel defaults = defaultRatingModel();
    VTRRatingModel model = ratingModel(minimumStarsForRedirect, icon, title, subtitle, dismissTitle, reviewTitle,
                                       reviewSubtitle, reviewPrimaryTitle, reviewDismissTitle, nil, nil, nil);
    model.thankYouTitle = defaults.thankYouTitle;
    model.thankYouSubtitle = defaults.thankYouSubtitle;
    model.thankYouDismissTitle = defaults.thankYouDismissTitle;
    VTRCore::showRating(presenter, model, VTRRatingStyle::defaultStyle(), {}, toCompletion(completion));
}

+ (void)showRatingFromViewController:(VTRPresenterHandle)presenter
             minimumStarsForRedirect:(NSInteger)minimumStarsForRedirect
                                icon:(NSURL*)icon
                               title:(NSString*)title
                            subtitle:(NSString*)subtitle
                        dismissTitle:(NSString*)dismissTitle
                         reviewTitle:(NSString*)reviewTitle
                      reviewSubtitle:(NSString*)reviewSubtitle
                  reviewPrimaryTitle:(NSString*)reviewPrimaryTitle
                  reviewDismissTitle:(NSString*)reviewDismissTitle
                       thankYouTitle:(NSString*)thankYouTitle
                    thankYouSubtitle:(NSString*)thankYouSubtitle
                thankYouDismissTitle:(NSString*)thankYouDismissTitle
                               style:(VTRRatingStyleObjC*)style
                 reviewPrimaryAction:(void (^)(NSInteger))reviewPrimaryAction
                          completion:(void (^)(void))completion
{
    std::function<void(int)> primaryAction;
    if (reviewPrimaryAction) {
        primaryAction = [held = hold(reviewPrimaryAction)](int stars) {
            const ThreadScope scope;
            held->get()(NSInteger(stars));
        };
    }
    VTRCore::showRating(presenter,
                        ratingModel(minimumStarsForRedirect, icon, title, subtitle, dismissTitle, reviewTitle,
                                    reviewSubtitle, reviewPrimaryTitle, reviewDismissTitle, thankYouTitle,
                                    thankYouSubtitle, thankYouDismissTitle),
                        toRatingStyle(style), std::move(primaryAction), toCompletion(completion));
}

+ (void)showRatingPostOnboardingFromViewController:(VTRPresenterHandle)presenter
{
    [self showRatingPostOnboardingFromViewController:presenter completion:nil];
}

+ (void)showRatingPostOnboardingFromViewController:(VTRPresenterHandle)presenter completion:(void (^)(void))completion
{
    VTRCore::showRatingPostOnboarding(presenter, defaultRatingModel(), VTRRatingStyle::defaultStyle(),
                                      toCompletion(completion));
}

+ (void)showRatingPostOnboardingFromViewController:(VTRPresenterHandle)presenter
                           minimumStarsForRedirect:(NSInteger)minimumStarsForRedirect
                                              icon:(NSURL*)icon
                                             title:(NSString*)title
                                          subtitle:(NSString*)subtitle
                                      dismissTitle:(NSString*)dismissTitle
                                       reviewTitle:(NSString*)reviewTitle
                                    reviewSubtitle:(NSString*)reviewSubtitle
                                reviewPrimaryTitle:(NSString*)reviewPrimaryTitle
                                reviewDismissTitle:(NSString*)reviewDismissTitle
                                     thankYouTitle:(NSString*)thankYouTitle
                                  thankYouSubtitle:(NSString*)thankYouSubtitle
                              thankYouDismissTitle:(NSString*)thankYouDismissTitle
                                             style:(VTRRatingStyleObjC*)style
                                        completion:(void (^)(void))completion
{
    VTRCore::showRatingPostOnboarding(presenter,
                                      ratingModel(minimumStarsForRedirect, icon, title, subtitle, dismissTitle,
                                                  reviewTitle, reviewSubtitle, reviewPrimaryTitle, reviewDismissTitle,
                                                  thankYouTitle, thankYouSubtitle, thankYouDismissTitle),
                                      toRatingStyle(style), toCompletion(completion));
}

+ (void)showRatingPostCFEFromViewController:(VTRPresenterHandle)presenter
{
    [self showRatingPostCFEFromViewController:presenter completion:nil];
}

+ (void)showRatingPostCFEFromViewController:(VTRPresenterHandle)presenter completion:(void (^)(void))completion
{
    VTRCore::showRatingPostCFE(presenter, defaultRatingModel(), VTRRatingStyle::defaultStyle(), {}, {},
                               toCompletion(completion));
}

+ (void)showRatingPostCFEFromViewController:(VTRPresenterHandle)presenter
                    minimumStarsForRedirect:(NSInteger)minimumStarsForRedirect
                                       icon:(NSURL*)icon
                                      title:(NSString*)title
                                   subtitle:(NSString*)subtitle
                               dismissTitle:(NSString*)dismissTitle
                                reviewTitle:(NSString*)reviewTitle
                             reviewSubtitle:(NSString*)reviewSubtitle
                         reviewPrimaryTitle:(NSString*)reviewPrimaryTitle
                         reviewDismissTitle:(NSString*)reviewDismissTitle
                              thankYouTitle:(NSString*)thankYouTitle
                           thankYouSubtitle:(NSString*)thankYouSubtitle
                       thankYouDismissTitle:(NSString*)thankYouDismissTitle
                                      style:(VTRRatingStyleObjC*)style
                                  onOutcome:(void (^)(VTRRatingOutcomeObjC*))onOutcome
                                 completion:(void (^)(void))completion
{
    std::function<void(VTRRatingOutcome)> outcomeHandler;
    if (onOutcome) {
        outcomeHandler = [held = hold(onOutcome)](const VTRRatingOutcome& outcome) {
            const ThreadScope scope;
            held->get()(toOutcomeObjC(outcome));
        };
    }
    VTRCore::showRatingPostCFE(presenter,
                               ratingModel(minimumStarsForRedirect, icon, title, subtitle, dismissTitle, reviewTitle,
                                           reviewSubtitle, reviewPrimaryTitle, reviewDismissTitle, thankYouTitle,
                                           thankYouSubtitle, thankYouDismissTitle),
                               toRatingStyle(style), std::move(outcomeHandler), {}, toCompletion(completion));
}

// --- Forced update and developer tools ---

+ (void)checkForceUpdateFromViewController:(VTRPresenterHandle)presenter
{
    VTRCore::checkForceUpdate();
}

+ (VTRVersionViewHandle)makeVersionView
{
    return VTRCore::makeVersionView(VTRSystemLook::secondaryLabel(), 5, nullptr);
}

+ (VTRVersionViewHandle)makeVersionViewWithTextColor:(VTRColorObjC*)textColor requiredTaps:(NSInteger)requiredTaps
{
    return VTRCore::makeVersionView(
        toQColor(textColor), int(std::clamp<NSInteger>(requiredTaps, 0, std::numeric_limits<int>::max())), nullptr);
}

// --- Remote configuration and performance traces ---

+ (void)initializeRemoteConfigWithDefaults:(NSDictionary*)defaults
{
    VTRCore::initializeRemoteConfig(toQVariantMap(defaults));
}

+ (NSString*)remoteConfigValueForKey:(NSString*)key
{
    return toNSString(VTRCore::remoteConfigValue(toQString(key)));
}

+ (void)performanceStartTraceWithKey:(NSString*)key
{
    const QString name = toQString(key);
    if (!name.isEmpty()) {
        VTRCore::performanceStartTrace(VTRPerformanceTrace(name));
    }
}

+ (void)performanceStopTraceWithKey:(NSString*)key
{
    const QString name = toQString(key);
    if (!name.isEmpty()) {
        VTRCore::performanceStopTrace(VTRPerformanceTrace(name));
    }
}

@end
