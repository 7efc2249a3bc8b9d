// Vantor for hosts written in Objective-C: one class whose class members mirror VTRCore's entry points. Each member
// converts its arguments into Vantor's types (nil to absent, strings, dictionaries of arbitrary values, integer
// enumerations), does what the VTRCore entry point does, and converts the results back. Install Vantor with
// VTRCore::install() before the first call, as for C++ hosts.
//
// Where a member takes the presenting screen it takes a VTRPresenterHandle: the card host the app uses for the
// top-most presented screen (see VTRObjCPlatform.h).
#pragma once

#import "VTRCoreConfigurationObjC.h"
#import "VTRObjCPlatform.h"
#import "VTRRatingStyleObjC.h"
#import "VTRServerConfigurationObjC.h"

#import <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

@interface VTRCoreObjC : NSObject

// --- Set-up and delegates ---

// The configuration's non-nil delegates replace the stored ones; then set-up starts with the configuration (its
// nil delegates leave Vantor without that delegate, while +delegate keeps returning an object stored earlier).
// Returns at once.
+ (void)setupWithConfiguration:(VTRCoreConfigurationObjC*)configuration;
// Does nothing: Vantor observes activation itself.
+ (void)applicationDidBecomeActive;
// Strong references for the life of the process; setting one (nil included) also replaces Vantor's delegate.
@property(class, nonatomic, retain, nullable) id<VTRCoreObjCDelegate> delegate;
@property(class, nonatomic, retain, nullable) id<VTRDynamicLinksObjCDelegate> dynamicLinksDelegate;

// --- State (new snapshots on every read) ---

// The consent service's stored result; nil before the first one.
@property(class, nonatomic, readonly, nullable) VTRCMPResultObjC* cmpResult;
// The platform's tracking-authorisation status; a status the enumeration does not know reads as notDetermined.
@property(class, nonatomic, readonly) VTRATTStatusObjC attStatus;
// The last configuration document fetched; nil before the first fetch.
@property(class, nonatomic, readonly, nullable) VTRServerConfigurationObjC* serverConfig;
// The document's remote values; empty before the first fetch.
@property(class, nonatomic, readonly) VTRAgConfigurationObjC* agConfig;

// --- Consent and tracking (callable from any thread; the completions run on the main thread) ---

+ (void)requestCMPFromViewController:(VTRPresenterHandle)presenter
                       isForUnderAge:(BOOL)isForUnderAge
                         debugConfig:(nullable VTRCMPDebugConfigObjC*)debugConfig
                          completion:(void (^)(VTRCMPResultObjC* result))completion;
+ (void)requestATTWithCompletion:(void (^)(VTRATTStatusObjC status))completion;

// --- Push notifications and deep links ---

+ (void)requestPushNotificationsPermission;
// The blocks get the link, or nil when none was produced, on the thread the service reports it on.
+ (void)generateSingularDynamicLinkWithBaseLink:(NSString*)baseLink
                                   referrerName:(NSString*)referrerName
                                     referrerId:(NSString*)referrerId
                                         params:(NSDictionary*)params
                                  generatedLink:(void (^)(NSString* _Nullable link))generatedLink;
+ (void)generateAppsflyerDynamicLinkWithReferrerName:(NSString*)referrerName
                                          referrerId:(NSString*)referrerId
                                              params:(NSDictionary*)params
                                       generatedLink:(void (^)(NSString* _Nullable link))generatedLink;
+ (void)handleWarmStartWithURL:(NSURL*)url;
+ (void)handleWarmStartWithUserActivity:(VTRUserActivityObjC*)userActivity;

// --- Events ---

// An untyped event under a well-known key, to the key's default services; a string that is no key is ignored.
+ (void)trackEventKey:(NSString*)eventKey properties:(nullable NSDictionary*)properties;
// An untyped event to the named services ("firebase", "amplitude", "appsflyer", "corvex", any case), in the
// array's order; other names are skipped.
+ (void)trackRawEvent:(NSString*)eventName
           properties:(nullable NSDictionary*)properties
       targetServices:(NSArray*)targetServices;
// An ad impression, counted in the ad-session counters and tracked. The revenue is read from the number's decimal
// text.
+ (void)trackAdImpressionWithAdUnit:(nullable NSString*)adUnit
                          adNetwork:(nullable NSString*)adNetwork
                           adFormat:(VTRAdFormatObjC)adFormat
                            revenue:(nullable NSNumber*)revenue
                          placement:(nullable NSString*)placement
                    mediationSource:(nullable NSString*)mediationSource;
+ (void)logAdRevenueWithMonetizationNetwork:(NSString*)monetizationNetwork
                           mediationNetwork:(VTRAdMediationNetworkObjC)mediationNetwork
                                     amount:(double)amount
                                   currency:(NSString*)currency
                       additionalParameters:(nullable NSDictionary*)additionalParameters;

// --- Rating prompt (main thread) ---
//
// The short forms use the default texts and style; the nine-text form the default thank-you texts. A style object
// is read when the member is called. A completion runs when the prompt is over; the eligibility-gated forms call it
// before returning when the rules refuse the prompt.

// Shown at once: no rules, no counters.
+ (void)showRatingFromViewController:(VTRPresenterHandle)presenter;
+ (void)showRatingFromViewController:(VTRPresenterHandle)presenter completion:(nullable void (^)(void))completion;
+ (void)showRatingFromViewController:(VTRPresenterHandle)presenter
             minimumStarsForRedirect:(NSInteger)minimumStarsForRedirect
                                icon:(nullable NSURL*)icon
                               title:(NSString*)title
                            subtitle:(NSString*)subtitle
                        dismissTitle:(NSString*)dismissTitle
                         reviewTitle:(NSString*)reviewTitle
                      reviewSubtitle:(nullable NSString*)reviewSubtitle
                  reviewPrimaryTitle:(NSString*)reviewPrimaryTitle
                  reviewDismissTitle:(nullable NSString*)reviewDismissTitle
                          completion:(nullable void (^)(void))completion;
// reviewPrimaryAction, when given, replaces opening the store's review page and gets the chosen stars.
+ (void)showRatingFromViewController:(VTRPresenterHandle)presenter
             minimumStarsForRedirect:(NSInteger)minimumStarsForRedirect
                                icon:(nullable NSURL*)icon
                               title:(NSString*)title
                            subtitle:(NSString*)subtitle
                        dismissTitle:(NSString*)dismissTitle
                         reviewTitle:(NSString*)reviewTitle
                      reviewSubtitle:(nullable NSString*)reviewSubtitle
                  reviewPrimaryTitle:(NSString*)reviewPrimaryTitle
                  reviewDismissTitle:(nullable NSString*)reviewDismissTitle
                       thankYouTitle:(NSString*)thankYouTitle
                    thankYouSubtitle:(nullable NSString*)thankYouSubtitle
                thankYouDismissTitle:(nullable NSString*)thankYouDismissTitle
                               style:(VTRRatingStyleObjC*)style
                 reviewPrimaryAction:(nullable void (^)(NSInteger stars))reviewPrimaryAction
                          completion:(nullable void (^)(void))completion;

// Once per installation, after onboarding.
+ (void)showRatingPostOnboardingFromViewController:(VTRPresenterHandle)presenter;
+ (void)showRatingPostOnboardingFromViewController:(VTRPresenterHandle)presenter
                                        completion:(nullable void (^)(void))completion;
+ (void)showRatingPostOnboardingFromViewController:(VTRPresenterHandle)presenter
                           minimumStarsForRedirect:(NSInteger)minimumStarsForRedirect
                                              icon:(nullable NSURL*)icon
                                             title:(NSString*)title
                                          subtitle:(NSString*)subtitle
                                      dismissTitle:(NSString*)dismissTitle
                                       reviewTitle:(NSString*)reviewTitle
                                    reviewSubtitle:(nullable NSString*)reviewSubtitle
                                reviewPrimaryTitle:(NSString*)reviewPrimaryTitle
                                reviewDismissTitle:(nullable NSString*)reviewDismissTitle
                                     thankYouTitle:(NSString*)thankYouTitle
                                  thankYouSubtitle:(nullable NSString*)thankYouSubtitle
                              thankYouDismissTitle:(nullable NSString*)thankYouDismissTitle
                                             style:(VTRRatingStyleObjC*)style
                                        completion:(nullable void (^)(void))completion;

// After a use of the core feature, when the rating rules allow it; onOutcome gets each outcome of the star card.
+ (void)showRatingPostCFEFromViewController:(VTRPresenterHandle)presenter;
+ (void)showRatingPostCFEFromViewController:(VTRPresenterHandle)presenter
                                 completion:(nullable void (^)(void))completion;
+ (void)showRatingPostCFEFromViewController:(VTRPresenterHandle)presenter
                    minimumStarsForRedirect:(NSInteger)minimumStarsForRedirect
                                       icon:(nullable NSURL*)icon
                                      title:(NSString*)title
                                   subtitle:(NSString*)subtitle
                               dismissTitle:(NSString*)dismissTitle
                                reviewTitle:(NSString*)reviewTitle
                             reviewSubtitle:(nullable NSString*)reviewSubtitle
                         reviewPrimaryTitle:(NSString*)reviewPrimaryTitle
                         reviewDismissTitle:(nullable NSString*)reviewDismissTitle
                              thankYouTitle:(NSString*)thankYouTitle
                           thankYouSubtitle:(nullable NSString*)thankYouSubtitle
                       thankYouDismissTitle:(nullable NSString*)thankYouDismissTitle
                                      style:(VTRRatingStyleObjC*)style
                                  onOutcome:(nullable void (^)(VTRRatingOutcomeObjC* outcome))onOutcome
                                 completion:(nullable void (^)(void))completion;

// --- Forced update and developer tools (main thread) ---

// The update alert goes through the Presenter Vantor was installed with; the handle names the screen it covers.
+ (void)checkForceUpdateFromViewController:(VTRPresenterHandle)presenter;
// A new version label (the model of Vantor's VTRVersionView), with the secondary label colour and 5 taps. The
// caller owns it (delete it, or give it a Qt parent); NULL before Vantor is installed.
+ (nullable VTRVersionViewHandle)makeVersionView;
+ (nullable VTRVersionViewHandle)makeVersionViewWithTextColor:(VTRColorObjC*)textColor
                                                 requiredTaps:(NSInteger)requiredTaps;

// --- Remote configuration and performance traces ---

+ (void)initializeRemoteConfigWithDefaults:(NSDictionary*)defaults;
+ (nullable NSString*)remoteConfigValueForKey:(NSString*)key;
// An empty key names no trace and is ignored.
+ (void)performanceStartTraceWithKey:(NSString*)key;
+ (void)performanceStopTraceWithKey:(NSString*)key;

@end

NS_ASSUME_NONNULL_END
