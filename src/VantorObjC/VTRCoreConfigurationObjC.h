// The configuration, delegates, deep-link parameters, consent values and integer enumerations exchanged with hosts
// of the Objective-C facade. Each value is converted to or from Vantor's own type at the facade.
#pragma once

#import "VTRObjCPlatform.h"

#import <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

// Each enumeration's value is the position of the Vantor case it mirrors, except where its comment says otherwise.
typedef NS_ENUM(NSInteger, VTRATTStatusObjC) {
    VTRATTStatusObjCNotDetermined = 0,
    VTRATTStatusObjCRestricted = 1,
    VTRATTStatusObjCDenied = 2,
    VTRATTStatusObjCAuthorized = 3,
};

typedef NS_ENUM(NSInteger, VTRCMPConsentStatusObjC) {
    VTRCMPConsentStatusObjCUnknown = 0,
    VTRCMPConsentStatusObjCRequired = 1,
    VTRCMPConsentStatusObjCNotRequired = 2,
    VTRCMPConsentStatusObjCObtained = 3,
};

// The consent result's optional error: 0 when it has none.
typedef NS_ENUM(NSInteger, VTRCMPErrorCodeObjC) {
    VTRCMPErrorCodeObjCNone = 0,
    VTRCMPErrorCodeObjCAdapterNotLinked = 1,
    VTRCMPErrorCodeObjCConsentInfoUpdateFailed = 2,
    VTRCMPErrorCodeObjCFormPresentationFailed = 3,
};

// A value the enumeration does not know switches the test geography off.
typedef NS_ENUM(NSInteger, VTRCMPDebugGeographyObjC) {
    VTRCMPDebugGeographyObjCDisable = 0,
    VTRCMPDebugGeographyObjCEEA = 1,
    VTRCMPDebugGeographyObjCRegulatedUSState = 2,
    VTRCMPDebugGeographyObjCOther = 3,
};

// An impression's optional format: 0 when it has none, 1 to 5 the formats; any other value counts as none.
typedef NS_ENUM(NSInteger, VTRAdFormatObjC) {
    VTRAdFormatObjCNone = 0,
    VTRAdFormatObjCBanner = 1,
    VTRAdFormatObjCInterstitial = 2,
    VTRAdFormatObjCAppOpen = 3,
    VTRAdFormatObjCRewarded = 4,
    VTRAdFormatObjCNative = 5,
};

// A value the enumeration does not know is reported as customMediation.
typedef NS_ENUM(NSInteger, VTRAdMediationNetworkObjC) {
    VTRAdMediationNetworkObjCGoogleAdMob = 0,
    VTRAdMediationNetworkObjCIronSource = 1,
    VTRAdMediationNetworkObjCApplovinMax = 2,
    VTRAdMediationNetworkObjCFyber = 3,
    VTRAdMediationNetworkObjCAppodeal = 4,
    VTRAdMediationNetworkObjCAdmost = 5,
    VTRAdMediationNetworkObjCTopon = 6,
    VTRAdMediationNetworkObjCTradplus = 7,
    VTRAdMediationNetworkObjCYandex = 8,
    VTRAdMediationNetworkObjCChartBoost = 9,
    VTRAdMediationNetworkObjCUnity = 10,
    VTRAdMediationNetworkObjCToponPte = 11,
    VTRAdMediationNetworkObjCCustomMediation = 12,
    VTRAdMediationNetworkObjCDirectMonetization = 13,
};

@class VTRDynamicLinkParamsObjC;

// Told when Vantor's set-up has finished, from set-up's own thread, never the main thread.
@protocol VTRCoreObjCDelegate <NSObject>
@optional
- (void)didFinishSetup;
@end

// Receives the deep links the install-attribution service resolves, on the thread that service reports them on.
@protocol VTRDynamicLinksObjCDelegate <NSObject>
- (void)didReceiveDynamicLinkWithParams:(VTRDynamicLinkParamsObjC*)params;
@end

// What a host hands to +[VTRCoreObjC setupWithConfiguration:]. Immutable; holds its delegates strongly.
@interface VTRCoreConfigurationObjC : NSObject {
    NSDictionary* _launchOptions;
    id<VTRCoreObjCDelegate> _delegate;
    id<VTRDynamicLinksObjCDelegate> _dynamicLinksDelegate;
    BOOL _autoRequestsATT;
    double _attReleaseTimeout;
}
// The launch options the host received, handed on to the outside services at set-up.
@property(nonatomic, readonly, nullable) NSDictionary* launchOptions;
@property(nonatomic, readonly, nullable) id<VTRCoreObjCDelegate> delegate;
@property(nonatomic, readonly, nullable) id<VTRDynamicLinksObjCDelegate> dynamicLinksDelegate;
// Whether set-up asks for tracking permission by itself.
@property(nonatomic, readonly) BOOL autoRequestsATT;
// Seconds after which analytics sends held back for the tracking-permission answer are released anyway.
@property(nonatomic, readonly) double attReleaseTimeout;

- (instancetype)initWithLaunchOptions:(nullable NSDictionary*)launchOptions
                             delegate:(nullable id<VTRCoreObjCDelegate>)delegate
                 dynamicLinksDelegate:(nullable id<VTRDynamicLinksObjCDelegate>)dynamicLinksDelegate
                      autoRequestsATT:(BOOL)autoRequestsATT
                    attReleaseTimeout:(double)attReleaseTimeout NS_DESIGNATED_INITIALIZER;
// attReleaseTimeout 8 seconds.
- (instancetype)initWithLaunchOptions:(nullable NSDictionary*)launchOptions
                             delegate:(nullable id<VTRCoreObjCDelegate>)delegate
                 dynamicLinksDelegate:(nullable id<VTRDynamicLinksObjCDelegate>)dynamicLinksDelegate
                      autoRequestsATT:(BOOL)autoRequestsATT;
// autoRequestsATT YES, attReleaseTimeout 8 seconds.
- (instancetype)initWithLaunchOptions:(nullable NSDictionary*)launchOptions
                             delegate:(nullable id<VTRCoreObjCDelegate>)delegate
                 dynamicLinksDelegate:(nullable id<VTRDynamicLinksObjCDelegate>)dynamicLinksDelegate;
- (instancetype)init VTR_UNAVAILABLE;
@end

// A resolved deep link. Immutable; built only by the facade.
@interface VTRDynamicLinkParamsObjC : NSObject {
    NSString* _deeplink;
    NSString* _passthrough;
    BOOL _isDeferred;
    NSURL* _url;
    NSDictionary* _urlParameters;
}
@property(nonatomic, readonly, copy) NSString* deeplink;
@property(nonatomic, readonly, nullable, copy) NSString* passthrough;
@property(nonatomic, readonly) BOOL isDeferred;
@property(nonatomic, readonly, nullable) NSURL* url;
@property(nonatomic, readonly) NSDictionary* urlParameters;
- (instancetype)init VTR_UNAVAILABLE;
@end

// The outcome of a consent request. Immutable; built only by the facade.
@interface VTRCMPResultObjC : NSObject {
    VTRCMPConsentStatusObjC _consentStatus;
    BOOL _canRequestAds;
    BOOL _privacyOptionsRequired;
    BOOL _formPresented;
    VTRCMPErrorCodeObjC _errorCode;
    NSError* _error;
}
@property(nonatomic, readonly) VTRCMPConsentStatusObjC consentStatus;
@property(nonatomic, readonly) BOOL canRequestAds;
@property(nonatomic, readonly) BOOL privacyOptionsRequired;
@property(nonatomic, readonly) BOOL formPresented;
@property(nonatomic, readonly) VTRCMPErrorCodeObjC errorCode;
// The platform's error behind a failed information update or form presentation; nil otherwise.
@property(nonatomic, readonly, nullable) NSError* error;
- (instancetype)init VTR_UNAVAILABLE;
@end

// Test settings of the consent flow. Immutable.
@interface VTRCMPDebugConfigObjC : NSObject {
    NSArray* _testDeviceIDs;
    VTRCMPDebugGeographyObjC _geography;
}
@property(nonatomic, readonly) NSArray* testDeviceIDs; // of NSString
@property(nonatomic, readonly) VTRCMPDebugGeographyObjC geography;
- (instancetype)initWithTestDeviceIDs:(NSArray*)testDeviceIDs geography:(VTRCMPDebugGeographyObjC)geography;
- (instancetype)init VTR_UNAVAILABLE;
@end

NS_ASSUME_NONNULL_END
