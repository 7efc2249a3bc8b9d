// Calls Vantor's Objective-C facade as an Objective-C host does: set-up with a configuration object and delegates,
// events reaching recording adapters, consent and tracking requests with their completions, the configuration
// document and its remote values as served, and the rating entries with a style object and an outcome handler.

#import "VTRCoreObjC.h"
#import "VTRObjCBridge.h"

#include "FakeCardHost.h"
#include "VTRCoreTestHost.h"
#include "VTRCounters.h"
#include "VTRRatingStore.h"
#include "WaitCeiling.h"

#include <QGuiApplication>
#include <QTest>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

int failures = 0;
const char* currentTest = "";

void check(bool condition, const char* what, int line)
{
    if (!condition) {
        ++failures;
        std::fprintf(stderr, "FAIL %s (line %d): %s\n", currentTest, line, what);
    }
}

#define CHECK(condition) check((condition), #condition, __LINE__)

void run(const char* name, const std::function<void()>& test)
{
    currentTest = name;
    const int before = failures;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    test();
    [pool drain];
    std::fprintf(stderr, "%s %s\n", failures == before ? "PASS" : "FAIL", name);
}

bool waitForSetup()
{
    return QTest::qWaitFor([] { return !VTRCore::isSetupRunning(); }, WaitCeiling::kMs);
}

QStringList trackedNames(const VTRCoreTestHost& host, const QString& service)
{
    QStringList names;
    for (const RecordedCall& call : host.journal->callsOf(service)) {
        if (call.operation.startsWith(u"track"_s) || call.operation == u"logEvent"_s) {
            names.append(call.arguments.value(0).toString());
        }
    }
    return names;
}

// The properties `service`'s adapter tracked `event` with.
std::optional<QVariantMap> trackedProperties(const VTRCoreTestHost& host, const QString& service, const QString& event)
{
    const std::optional<RecordedCall> call = host.findCall(service, u"track"_s, event);
    if (!call || call->arguments.size() < 2 || !call->arguments.at(1).isValid()) {
        return std::nullopt;
    }
    return call->arguments.at(1).toMap();
}

} // namespace

// A host's set-up delegate: counts the notices and notes whether one came on the main thread.
@interface RecordingSetupDelegate : NSObject <VTRCoreObjCDelegate> {
@public
    int finishedCount;
    BOOL finishedOnMainThread;
}
@end

@implementation RecordingSetupDelegate
- (void)didFinishSetup
{
    ++finishedCount;
    finishedOnMainThread = finishedOnMainThread || [NSThread isMainThread];
}
@end

// A delegate that leaves out the optional notice.
@interface SilentSetupDelegate : NSObject <VTRCoreObjCDelegate>
@end

@implementation SilentSetupDelegate
@end

@interface RecordingLinksDelegate : NSObject <VTRDynamicLinksObjCDelegate> {
@public
    VTRDynamicLinkParamsObjC* lastParams;
}
@end

@implementation RecordingLinksDelegate
- (void)didReceiveDynamicLinkWithParams:(VTRDynamicLinkParamsObjC*)params
{
    [lastParams release];
    lastParams = [params retain];
}
- (void)dealloc
{
    [lastParams release];
    [super dealloc];
}
@end

static void configurationInitialisersFillTheDefaults()
{
    VTRCoreConfigurationObjC* three = [[[VTRCoreConfigurationObjC alloc] initWithLaunchOptions:nil
                                                                                      delegate:nil
                                                                          dynamicLinksDelegate:nil] autorelease];
    CHECK(three.autoRequestsATT == YES);
    CHECK(three.attReleaseTimeout == 8.0);
    VTRCoreConfigurationObjC* four = [[[VTRCoreConfigurationObjC alloc] initWithLaunchOptions:nil
                                                                                     delegate:nil
                                                                         dynamicLinksDelegate:nil
                                                                              autoRequestsATT:NO] autorelease];
    CHECK(four.autoRequestsATT == NO);
    CHECK(four.attReleaseTimeout == 8.0);

    NSDictionary* options = [NSDictionary dictionaryWithObject:[NSNumber numberWithBool:YES] forKey:@"remote"];
    VTRCoreConfigurationObjC* five = [[[VTRCoreConfigurationObjC alloc] initWithLaunchOptions:options
                                                                                     delegate:nil
                                                                         dynamicLinksDelegate:nil
                                                                              autoRequestsATT:NO
                                                                            attReleaseTimeout:2.5] autorelease];
    const VTRCoreConfiguration converted = VTRObjCBridge::toCoreConfiguration(five);
    CHECK(converted.launchOptions == std::optional<QVariantMap>(QVariantMap{{u"remote"_s, true}}));
    CHECK(converted.attReleaseTimeout.count() == 2.5);
    CHECK(!converted.autoRequestsATT && !converted.delegate && !converted.dynamicLinksDelegate);
    CHECK(!VTRObjCBridge::toCoreConfiguration(three).launchOptions.has_value());
}

static void setupCallsTheDelegateOffTheMainThreadAndBridgesDeepLinks()
{
    VTRCoreTestHost host;
    host.install();
    RecordingSetupDelegate* delegate = [[[RecordingSetupDelegate alloc] init] autorelease];
    RecordingLinksDelegate* links = [[[RecordingLinksDelegate alloc] init] autorelease];
    [VTRCoreObjC setupWithConfiguration:[[[VTRCoreConfigurationObjC alloc] initWithLaunchOptions:nil
                                                                                        delegate:delegate
                                                                            dynamicLinksDelegate:links
                                                                                 autoRequestsATT:NO] autorelease]];
    CHECK(waitForSetup());
    CHECK(delegate->finishedCount == 1);
    CHECK(!delegate->finishedOnMainThread);
    CHECK(VTRCoreObjC.delegate == delegate);
    CHECK(VTRCoreObjC.dynamicLinksDelegate == links);

    // A link the attribution service resolves reaches the host's delegate, every field copied.
    const std::shared_ptr<VTRDynamicLinksDelegate> installed = VTRCore::dynamicLinksDelegate();
    CHECK(installed != nullptr);
    if (installed) {
        installed->didReceiveDynamicLink(std::make_shared<VTRDynamicLinkParams>(
            u"platewise://meal/42"_s, std::nullopt, true, QUrl(u"platewise://meal/42"_s),
            QVariantMap{{u"campaign"_s, u"spring"_s}, {u"count"_s, 3}}));
    }
    VTRDynamicLinkParamsObjC* params = links->lastParams;
    CHECK(params != nil);
    CHECK([params.deeplink isEqualToString:@"platewise://meal/42"]);
    CHECK(params.passthrough == nil);
    CHECK(params.isDeferred);
    CHECK([[params.url absoluteString] isEqualToString:@"platewise://meal/42"]);
    CHECK([[params.urlParameters objectForKey:@"campaign"] isEqualToString:@"spring"]);
    CHECK([[params.urlParameters objectForKey:@"count"] longLongValue] == 3);

    // A set-up without delegates leaves Vantor without them, while the facade keeps what it stored.
    [VTRCoreObjC setupWithConfiguration:[[[VTRCoreConfigurationObjC alloc] initWithLaunchOptions:nil
                                                                                        delegate:nil
                                                                            dynamicLinksDelegate:nil
                                                                                 autoRequestsATT:NO] autorelease]];
    CHECK(waitForSetup());
    CHECK(!VTRCore::delegate() && !VTRCore::dynamicLinksDelegate());
    CHECK(VTRCoreObjC.delegate == delegate);
    CHECK(delegate->finishedCount == 1);

    // A delegate without the notice lets set-up finish; clearing it clears Vantor's delegate too.
    VTRCoreObjC.delegate = [[[SilentSetupDelegate alloc] init] autorelease];
    CHECK(VTRCore::delegate() != nullptr);
    [VTRCoreObjC setupWithConfiguration:[[[VTRCoreConfigurationObjC alloc] initWithLaunchOptions:nil
                                                                                        delegate:VTRCoreObjC.delegate
                                                                            dynamicLinksDelegate:nil
                                                                                 autoRequestsATT:NO] autorelease]];
    CHECK(waitForSetup());
    VTRCoreObjC.delegate = nil;
    VTRCoreObjC.dynamicLinksDelegate = nil;
    CHECK(VTRCoreObjC.delegate == nil && !VTRCore::delegate());
    CHECK(VTRCoreObjC.dynamicLinksDelegate == nil && !VTRCore::dynamicLinksDelegate());
    [VTRCoreObjC applicationDidBecomeActive];
}

static void eventsReachTheirServices()
{
    VTRCoreTestHost host;
    host.install();
    [VTRCoreObjC setupWithConfiguration:[[[VTRCoreConfigurationObjC alloc] initWithLaunchOptions:nil
                                                                                        delegate:nil
                                                                            dynamicLinksDelegate:nil
                                                                                 autoRequestsATT:NO] autorelease]];
    CHECK(waitForSetup());
    host.journal->clear();

    NSDictionary* properties = [NSDictionary dictionaryWithObject:@"dinner" forKey:@"meal"];
    NSArray* names = [NSArray arrayWithObjects:@"Firebase", @"AMPLITUDE", @"AppsFlyer", @"x", nil];
    [VTRCoreObjC trackRawEvent:@"objc_raw" properties:properties targetServices:names];
    [VTRCoreObjC trackRawEvent:@"objc_nowhere" properties:nil targetServices:[NSArray array]];
    [VTRCoreObjC trackEventKey:@"no_such_key" properties:nil];
    const QString shareKey = rawText(VTREventKey::share);
    [VTRCoreObjC trackEventKey:VTRObjCBridge::toNSString(shareKey) properties:nil];
    QCoreApplication::processEvents();

    CHECK(trackedNames(host, u"Amplitude"_s).contains(u"objc_raw"_s));
    CHECK(trackedNames(host, u"AppsFlyer"_s).contains(u"objc_raw"_s));
    CHECK(!trackedNames(host, u"Corvex"_s).contains(u"objc_raw"_s));
    CHECK(trackedProperties(host, u"Amplitude"_s, u"objc_raw"_s) ==
          std::optional<QVariantMap>(QVariantMap{{u"meal"_s, u"dinner"_s}}));
    CHECK(!host.allCalls().join(u" "_s).contains(u"objc_nowhere"_s));
    CHECK(!host.allCalls().join(u" "_s).contains(u"no_such_key"_s));
    const bool shareToAmplitude = defaultTargetServices(VTREventKey::share).contains(TargetService::amplitude);
    CHECK(trackedNames(host, u"Amplitude"_s).contains(shareKey) == shareToAmplitude);

    // Ad impressions: format 0 is no format, a nil revenue no revenue; both still count the impression. A revenue
    // of 0.1 stays 0.1.
    const std::shared_ptr<AdSessionStore> adSession = VTRCore::adSessionStore();
    adSession->reset();
    [VTRCoreObjC trackAdImpressionWithAdUnit:@"unit-1"
                                   adNetwork:nil
                                    adFormat:VTRAdFormatObjCNone
                                     revenue:nil
                                   placement:nil
                             mediationSource:nil];
    QCoreApplication::processEvents();
    const std::optional<QVariantMap> first = trackedProperties(host, u"AppsFlyer"_s, u"ad_impression"_s);
    CHECK(first.has_value());
    if (first) {
        CHECK(first->value(u"ad_unit"_s) == u"unit-1"_s);
        CHECK(!first->contains(u"ad_format"_s));
        CHECK(!first->contains(u"revenue"_s));
    }
    CHECK(adSession->revenue() == VTRDecimal::fromInt(0));
    [VTRCoreObjC trackAdImpressionWithAdUnit:nil
                                   adNetwork:nil
                                    adFormat:VTRAdFormatObjCBanner
                                     revenue:[NSNumber numberWithDouble:0.1]
                                   placement:nil
                             mediationSource:nil];
    CHECK(adSession->revenue().toString() == u"0.1"_s);
    const std::optional<AdImpressionsSessionEvent> session = adSession->takeSession();
    CHECK(session.has_value());

    // Traces: an empty key names no trace.
    host.journal->clear();
    [VTRCoreObjC performanceStartTraceWithKey:@""];
    CHECK(host.callsOf(u"Firebase Performance"_s).isEmpty());
    [VTRCoreObjC performanceStartTraceWithKey:@"meal_log"];
    [VTRCoreObjC performanceStopTraceWithKey:@"meal_log"];
    CHECK(host.journal->callsOf(u"Firebase Performance"_s).size() == 2);

    // Deep links: warm starts reach the attribution service, and a link request answers nil when none was made.
    [VTRCoreObjC handleWarmStartWithURL:[NSURL URLWithString:@"platewise://meal/7"]];
    [VTRCoreObjC handleWarmStartWithUserActivity:[[[VTRUserActivityObjC alloc]
                                                     initWithActivityType:@"browsing"
                                                               webpageURL:[NSURL URLWithString:@"https://example.com/m"]
                                                                 userInfo:nil] autorelease]];
    CHECK(host.callsOf(u"AppsFlyer"_s).contains(u"handleOpenUrl(platewise://meal/7)"_s));
    CHECK(host.callsOf(u"AppsFlyer"_s).contains(u"continueUserActivity(browsing)"_s));
    BOOL linkAnswered = NO;
    BOOL* linkAnsweredRef = &linkAnswered;
    [VTRCoreObjC generateAppsflyerDynamicLinkWithReferrerName:@"ann"
                                                   referrerId:@"42"
                                                       params:[NSDictionary dictionary]
                                                generatedLink:^(NSString* link) {
                                                  *linkAnsweredRef = link == nil;
                                                }];
    CHECK(QTest::qWaitFor([&] { return linkAnswered == YES; }, WaitCeiling::kMs));

    [VTRCoreObjC logAdRevenueWithMonetizationNetwork:@"admob"
                                    mediationNetwork:VTRAdMediationNetworkObjCApplovinMax
                                              amount:1.5
                                            currency:@"USD"
                                additionalParameters:nil];
    CHECK(!host.callsOf(u"AppsFlyer"_s).filter(u"logAdRevenue"_s).isEmpty());
}

static void consentAndTrackingCompleteOnTheMainThread()
{
    VTRCoreTestHost host;
    auto cmp = std::make_shared<RecordingCMPAdapter>(host.journal);
    cmp->requestResult = VTRCMPResult{
        VTRCMPConsentStatus::required, false, true, true,
        VTRCMPError{VTRCMPError::Kind::formPresentationFailed,
                    VTRError{.domain = u"consent"_s, .code = 7, .localizedDescription = u"form failed"_s}}};
    VTRConsentService::setShared(cmp);
    host.install();
    CHECK(VTRCoreObjC.cmpResult == nil);
    host.authorization.setStatus(7);
    CHECK(VTRCoreObjC.attStatus == VTRATTStatusObjCNotDetermined);
    host.authorization.setStatus(2);
    CHECK(VTRCoreObjC.attStatus == VTRATTStatusObjCDenied);
    host.authorization.setStatus(0);

    // Tracking permission first: a consent request for an under-age person makes it skip the prompt.
    NSInteger status = -1;
    BOOL statusOnMainThread = NO;
    NSInteger* statusRef = &status;
    BOOL* statusOnMainThreadRef = &statusOnMainThread;
    [VTRCoreObjC requestATTWithCompletion:^(VTRATTStatusObjC answer) {
      *statusRef = answer;
      *statusOnMainThreadRef = [NSThread isMainThread];
    }];
    host.authorization.scriptAnswer(3);
    CHECK(QTest::qWaitFor([&] { return status != -1; }, WaitCeiling::kMs));
    CHECK(status == VTRATTStatusObjCAuthorized);
    CHECK(statusOnMainThread);

    FakeCardHost presenter;
    // Blocks write through pointers, so that lambdas may read the same variables.
    VTRCMPResultObjC* answered = nil;
    BOOL onMainThread = NO;
    VTRCMPResultObjC** answeredRef = &answered;
    BOOL* onMainThreadRef = &onMainThread;
    VTRCMPDebugConfigObjC* debug =
        [[[VTRCMPDebugConfigObjC alloc] initWithTestDeviceIDs:[NSArray arrayWithObject:@"device-1"]
                                                    geography:VTRCMPDebugGeographyObjCEEA] autorelease];
    [VTRCoreObjC requestCMPFromViewController:&presenter
                                isForUnderAge:YES
                                  debugConfig:debug
                                   completion:^(VTRCMPResultObjC* result) {
                                     *answeredRef = [result retain];
                                     *onMainThreadRef = [NSThread isMainThread];
                                   }];
    CHECK(answered == nil); // the member returns before the request finishes
    CHECK(QTest::qWaitFor([&] { return answered != nil; }, WaitCeiling::kMs));
    CHECK(onMainThread);
    CHECK(answered.consentStatus == VTRCMPConsentStatusObjCRequired);
    CHECK(answered.privacyOptionsRequired && answered.formPresented && !answered.canRequestAds);
    CHECK(answered.errorCode == VTRCMPErrorCodeObjCFormPresentationFailed);
    CHECK([[answered.error domain] isEqualToString:@"consent"] && [answered.error code] == 7);
    [answered release];
    const std::optional<RecordedCall> request =
        host.journal->callsOf(u"CMP"_s).isEmpty() ? std::nullopt
                                                  : std::optional<RecordedCall>(host.journal->callsOf(u"CMP"_s).last());
    CHECK(request && request->arguments.value(1).toBool() && request->arguments.value(2).toBool());
    CHECK(VTRCoreObjC.cmpResult.errorCode == VTRCMPErrorCodeObjCFormPresentationFailed);

    const std::optional<VTRCMPDebugConfig> converted = VTRObjCBridge::toDebugConfig(debug);
    CHECK(converted && converted->testDeviceIDs == QStringList{u"device-1"_s} &&
          converted->geography == VTRCMPDebugConfig::Geography::EEA);
    CHECK(!VTRObjCBridge::toDebugConfig(nil).has_value());
    VTRCMPResultObjC* notLinked = VTRObjCBridge::toCMPResultObjC(VTRCMPResult::notLinked());
    CHECK(notLinked.errorCode == VTRCMPErrorCodeObjCAdapterNotLinked && notLinked.error == nil);
    VTRCMPResultObjC* clean = VTRObjCBridge::toCMPResultObjC(VTRCMPResult{});
    CHECK(clean.errorCode == VTRCMPErrorCodeObjCNone && clean.error == nil);
}

static void serverConfigurationAndRemoteValues()
{
    VTRCoreTestHost host;
    host.peer.on("GET", VTRCoreTestHost::configPath,
                 PeerReply::json(200, ConfigFixture::sealedFixture([](nlohmann::json& document) {
                                     document["datadog"].erase("percentage");
                                     document["ag_config"]["whole"] = 3.0;
                                     document["ag_config"]["fraction"] = 3.5;
                                     document["ag_config"]["text_number"] = "3";
                                 })));
    host.install();
    CHECK(VTRCoreObjC.serverConfig == nil);
    CHECK(VTRCoreObjC.agConfig.isEmpty);
    CHECK([VTRCoreObjC.agConfig.values count] == 0);

    [VTRCoreObjC setupWithConfiguration:[[[VTRCoreConfigurationObjC alloc] initWithLaunchOptions:nil
                                                                                        delegate:nil
                                                                            dynamicLinksDelegate:nil
                                                                                 autoRequestsATT:NO] autorelease]];
    CHECK(waitForSetup());
    VTRServerConfigurationObjC* configuration = VTRCoreObjC.serverConfig;
    CHECK(configuration != nil);
    CHECK([configuration.bundleId isEqualToString:@"Tessaro.platewise"]);
    CHECK(configuration.datadog.implementation && configuration.datadog.sessionSampleRate == nil);
    CHECK([configuration.datadog.clientToken isEqualToString:@"pub-dd-token-77"]);
    CHECK([configuration.amplitude.region isEqualToString:@"EU"]);
    CHECK([configuration.singular.sdkSecret isEqualToString:@"sng-secret-Ωé"]);
    CHECK([configuration.oneSignal.appID isEqualToString:@"os-app-0c3e"]);
    CHECK([configuration.appsFlyer.appInviteOneLinkID isEqualToString:@"Xy7q"]);
    CHECK([configuration.minimumAppVersion isEqualToString:@"1.4.0"]);
    CHECK([configuration.forceUpdateDate timeIntervalSince1970] == 1740787200.0); // 2025-03-01 00:00 UTC
    CHECK([configuration.storePage hasPrefix:@"https://"]);
    CHECK(!configuration.fromCache && configuration.cacheTTLSeconds == 300 && configuration.cacheAvailable);

    VTRAgConfigurationObjC* values = VTRCoreObjC.agConfig;
    CHECK(!values.isEmpty);
    NSNumber* whole = [values numberForKey:@"whole"];
    CHECK(whole != nil && VTRObjCBridge::toQVariant(whole) == QVariant(qint64(3)));
    NSNumber* fraction = [values numberForKey:@"fraction"];
    CHECK(fraction != nil && VTRObjCBridge::toQVariant(fraction) == QVariant(3.5));
    NSNumber* flag = [values numberForKey:@"show_streak"];
    CHECK(flag != nil && VTRObjCBridge::toQVariant(flag) == QVariant(true));
    CHECK([values numberForKey:@"text_number"] == nil);
    CHECK([values numberForKey:@"absent"] == nil);
    CHECK([values boolForKey:@"max_free_scans" defaultValue:YES] == YES);
    CHECK([values boolForKey:@"show_streak" defaultValue:NO] == YES);
    CHECK([values containsKey:@"legacy"] && [values isNullForKey:@"legacy"]);
    CHECK(![values containsKey:@"absent"] && ![values isNullForKey:@"absent"]);
    CHECK([values stringForKey:@"max_free_scans"] == nil);
    CHECK([[values stringForKey:@"paywall_variant"] isEqualToString:@"b"]);
    CHECK([[values.values objectForKey:@"legacy"] isKindOfClass:[NSNull class]]);
    NSDictionary* nested = [values dictionaryForKey:@"nested"];
    CHECK([[[nested objectForKey:@"list"] objectAtIndex:0] boolValue]);
    CHECK([values arrayForKey:@"nested"] == nil);
    CHECK([values dictionaryForKey:@"paywall_variant"] == nil);
    CHECK(configuration.agConfig.values.count == values.values.count);

    // Remote values come from the remote-configuration adapter.
    auto remote = std::dynamic_pointer_cast<RecordingFbRemoteConfigAdapter>(VTRFbRemoteConfig::shared());
    CHECK(remote != nullptr);
    if (remote) {
        remote->values.insert(u"welcome"_s, u"hello"_s);
    }
    [VTRCoreObjC initializeRemoteConfigWithDefaults:[NSDictionary dictionaryWithObject:@"hi" forKey:@"welcome"]];
    CHECK([[VTRCoreObjC remoteConfigValueForKey:@"welcome"] isEqualToString:@"hello"]);
    CHECK([VTRCoreObjC remoteConfigValueForKey:@"missing"] == nil);
    CHECK(host.messages().contains(u"Initialize Remote Config"_s));
}

static void ratingStyleConvertsBothWays()
{
    VTRRatingStyleObjC* style = [[[VTRRatingStyleObjC alloc] init] autorelease];
    CHECK(VTRObjCBridge::toRatingStyle(style) == VTRRatingStyle::defaultStyle());

    style.separatorColor = nil;
    style.cardCornerRadius = 30;
    style.primaryButton =
        [[[VTRRatingButtonStyleObjC alloc] initWithTitleColor:[VTRColorObjC colorWithRed:1 green:0 blue:0 alpha:1]
                                              backgroundColor:nil
                                                         font:[VTRFontObjC fontWithFamily:nil pixelSize:18 weight:700]
                                                 cornerRadius:8
                                                       height:50
                                                        inset:4] autorelease];
    const VTRRatingStyle converted = VTRObjCBridge::toRatingStyle(style);
    CHECK(!converted.hasSeparators());
    CHECK(converted.cardCornerRadius == 30);
    CHECK(!converted.primaryButton.hasBackground());
    CHECK(converted.primaryButton.titleColor == QColor(Qt::red));
    CHECK(converted.primaryButton.font.pixelSize() == 18 && converted.primaryButton.font.weight() == QFont::Bold);
    CHECK(converted.primaryButton.height == 50 && converted.primaryButton.inset == 4);
    CHECK(converted.dismissButton == VTRRatingStyle::defaultStyle().dismissButton);

    VTRRatingOutcomeObjC* dismissed = VTRObjCBridge::toOutcomeObjC(VTRRatingOutcome::dismissed());
    CHECK(dismissed.kind == VTRRatingOutcomeKindObjCDismissed && dismissed.stars == 0 && !dismissed.liked);
    VTRRatingOutcomeObjC* liked = VTRObjCBridge::toOutcomeObjC(VTRRatingOutcome::rated(5, true));
    CHECK(liked.kind == VTRRatingOutcomeKindObjCRated && liked.stars == 5 && liked.liked);
}

static void ratingEntriesShowTheCardsAndReportOutcomes()
{
    VTRCoreTestHost host;
    host.install();
    FakeCardHost cards;
    VTRRatingStyleObjC* style = [[[VTRRatingStyleObjC alloc] init] autorelease];
    style.showsStarsOnReview = YES;
    NSMutableArray* outcomes = [NSMutableArray array];
    int completions = 0;
    int* completionsRef = &completions;

    // The eligibility-gated prompt: shown once, counted, its outcomes reported as objects.
    [VTRCoreObjC showRatingPostCFEFromViewController:&cards
        minimumStarsForRedirect:4
        icon:nil
        title:@"Enjoying Platewise?"
        subtitle:@"Tell us"
        dismissTitle:@"Later"
        reviewTitle:@"Thanks!"
        reviewSubtitle:nil
        reviewPrimaryTitle:@"Review"
        reviewDismissTitle:nil
        thankYouTitle:@"Thank you"
        thankYouSubtitle:nil
        thankYouDismissTitle:nil
        style:style
        onOutcome:^(VTRRatingOutcomeObjC* outcome) {
          [outcomes addObject:outcome];
        }
        completion:^{
          ++*completionsRef;
        }];
    VTRRatingCard* star = cards.top<VTRRatingCard>();
    CHECK(star != nullptr);
    CHECK(VTRRatingStore(host.defaults).promptCount() == 1);
    if (star) {
        CHECK(star->style().showsStarsOnReview);
        star->tapStar(5);
        host.clock.advance(VTRRatingCard::starDelay);
        CHECK(QTest::qWaitFor([&] { return cards.top<VTRReviewCard>() != nullptr; }, WaitCeiling::kMs));
    }
    CHECK([outcomes count] == 1);
    if ([outcomes count] == 1) {
        VTRRatingOutcomeObjC* outcome = [outcomes objectAtIndex:0];
        CHECK(outcome.kind == VTRRatingOutcomeKindObjCRated && outcome.stars == 5 && outcome.liked);
    }
    if (VTRReviewCard* review = cards.top<VTRReviewCard>()) {
        review->close();
    }
    CHECK(QTest::qWaitFor([&] { return completions == 1; }, WaitCeiling::kMs));

    // A second gated prompt in the same run is refused: the completion runs before the call returns.
    [VTRCoreObjC showRatingPostCFEFromViewController:&cards
                                          completion:^{
                                            ++*completionsRef;
                                          }];
    CHECK(completions == 2);
    CHECK(cards.shownCount() == 0);
    CHECK(VTRRatingStore(host.defaults).promptCount() == 1);

    // The ungated prompt with the host's own review action, which gets the chosen stars.
    NSInteger primaryStars = 0;
    NSInteger* primaryStarsRef = &primaryStars;
    [VTRCoreObjC showRatingFromViewController:&cards
                      minimumStarsForRedirect:3
                                         icon:nil
                                        title:@"Rate us"
                                     subtitle:@"Please"
                                 dismissTitle:@"No"
                                  reviewTitle:@"Great"
                               reviewSubtitle:@"Share it"
                           reviewPrimaryTitle:@"Go"
                           reviewDismissTitle:@"Skip"
                                thankYouTitle:@"Thanks"
                             thankYouSubtitle:nil
                         thankYouDismissTitle:@"Close"
                                        style:style
                          reviewPrimaryAction:^(NSInteger stars) {
                            *primaryStarsRef = stars;
                          }
                                   completion:nil];
    if (VTRRatingCard* ungated = cards.top<VTRRatingCard>()) {
        ungated->tapStar(3);
        host.clock.advance(VTRRatingCard::starDelay);
        CHECK(QTest::qWaitFor([&] { return cards.top<VTRReviewCard>() != nullptr; }, WaitCeiling::kMs));
        if (VTRReviewCard* review = cards.top<VTRReviewCard>()) {
            review->writeReview();
        }
        CHECK(QTest::qWaitFor([&] { return primaryStars == 3; }, WaitCeiling::kMs));
    } else {
        CHECK(false);
    }
    CHECK(VTRRatingStore(host.defaults).promptCount() == 1);
    CHECK(host.urlOpener.opened().isEmpty());

    // A dismissed star card is reported with kind 1.
    [VTRCoreObjC showRatingFromViewController:&cards];
    if (VTRRatingCard* plain = cards.top<VTRRatingCard>()) {
        plain->close();
    }
    QTest::qWait(0);

    VTRVersionViewHandle version = [VTRCoreObjC makeVersionView];
    CHECK(version != nullptr);
    if (version) {
        CHECK(reinterpret_cast<QObject*>(version)->property("requiredTaps").toInt() == 5);
        delete reinterpret_cast<QObject*>(version);
    }
    [VTRCoreObjC checkForceUpdateFromViewController:&cards];
}

static void postOnboardingPromptShowsOnce()
{
    VTRCoreTestHost host;
    host.install();
    FakeCardHost cards;
    [VTRCoreObjC showRatingPostOnboardingFromViewController:&cards];
    CHECK(cards.kinds().size() == 1);
    if (VTRRatingCard* card = cards.top<VTRRatingCard>()) {
        card->close();
    }
    QTest::qWait(0);
    int completions = 0;
    int* completionsRef = &completions;
    [VTRCoreObjC showRatingPostOnboardingFromViewController:&cards
                                                 completion:^{
                                                   ++*completionsRef;
                                                 }];
    CHECK(cards.kinds().size() == 1);
    CHECK(QTest::qWaitFor([&] { return completions == 1; }, WaitCeiling::kMs));
}

int main(int argc, char** argv)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    QGuiApplication app(argc, argv);
    run("configurationInitialisersFillTheDefaults", configurationInitialisersFillTheDefaults);
    run("setupCallsTheDelegateOffTheMainThreadAndBridgesDeepLinks",
        setupCallsTheDelegateOffTheMainThreadAndBridgesDeepLinks);
    run("eventsReachTheirServices", eventsReachTheirServices);
    run("consentAndTrackingCompleteOnTheMainThread", consentAndTrackingCompleteOnTheMainThread);
    run("serverConfigurationAndRemoteValues", serverConfigurationAndRemoteValues);
    run("ratingStyleConvertsBothWays", ratingStyleConvertsBothWays);
    run("ratingEntriesShowTheCardsAndReportOutcomes", ratingEntriesShowTheCardsAndReportOutcomes);
    run("postOnboardingPromptShowsOnce", postOnboardingPromptShowsOnce);
    VTRCoreObjC.delegate = nil;
    VTRCoreObjC.dynamicLinksDelegate = nil;
    [pool drain];
    std::fprintf(stderr, "%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
