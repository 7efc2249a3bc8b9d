// Snapshots of the configuration document Vantor holds and of its free-form remote values, for hosts of the
// Objective-C facade. Built by the facade on every read; never changed afterwards.
#pragma once

#import "VTRObjCPlatform.h"

#import <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

@interface VTRDatadogConfigurationObjC : NSObject {
    BOOL _implementation;
    NSNumber* _sessionSampleRate;
    NSString* _applicationId;
    NSString* _clientToken;
}
@property(nonatomic, readonly) BOOL implementation;
@property(nonatomic, readonly, nullable) NSNumber* sessionSampleRate; // a float
@property(nonatomic, readonly, nullable, copy) NSString* applicationId;
@property(nonatomic, readonly, nullable, copy) NSString* clientToken;
- (instancetype)init VTR_UNAVAILABLE;
@end

@interface VTRAmplitudeConfigurationObjC : NSObject {
    BOOL _implementation;
    NSString* _region;
    NSString* _applicationKey;
}
@property(nonatomic, readonly) BOOL implementation;
@property(nonatomic, readonly, nullable, copy) NSString* region;
@property(nonatomic, readonly, nullable, copy) NSString* applicationKey;
- (instancetype)init VTR_UNAVAILABLE;
@end

@interface VTRSingularConfigurationObjC : NSObject {
    BOOL _implementation;
    NSString* _sdkKey;
    NSString* _sdkSecret;
}
@property(nonatomic, readonly) BOOL implementation;
@property(nonatomic, readonly, nullable, copy) NSString* sdkKey;
@property(nonatomic, readonly, nullable, copy) NSString* sdkSecret;
- (instancetype)init VTR_UNAVAILABLE;
@end

@interface VTROneSignalConfigurationObjC : NSObject {
    BOOL _implementation;
    NSString* _appID;
}
@property(nonatomic, readonly) BOOL implementation;
@property(nonatomic, readonly, nullable, copy) NSString* appID;
- (instancetype)init VTR_UNAVAILABLE;
@end

@interface VTRAppsFlyerConfigurationObjC : NSObject {
    BOOL _implementation;
    NSString* _sdkKey;
    NSString* _appID;
    NSString* _appInviteOneLinkID;
}
@property(nonatomic, readonly) BOOL implementation;
@property(nonatomic, readonly, nullable, copy) NSString* sdkKey;
@property(nonatomic, readonly, nullable, copy) NSString* appID;
@property(nonatomic, readonly, nullable, copy) NSString* appInviteOneLinkID;
- (instancetype)init VTR_UNAVAILABLE;
@end

// The document's free-form remote values with typed look-ups. Keys compare exactly; an absent key and an empty
// configuration answer alike. JSON values become platform objects: strings, numbers (64-bit integers, doubles and
// booleans), dictionaries, arrays and NSNull for null, nested values converted the same way.
@interface VTRAgConfigurationObjC : NSObject {
    void* _configuration;
}
// Every key with its value converted.
@property(nonatomic, readonly) NSDictionary* values;
@property(nonatomic, readonly) BOOL isEmpty;
// YES for a present key whatever its value, JSON null included.
- (BOOL)containsKey:(NSString*)key;
// The value when it is a JSON boolean; defaultValue otherwise (numbers and strings included).
- (BOOL)boolForKey:(NSString*)key defaultValue:(BOOL)defaultValue;
// The value when it is a JSON string; nil otherwise (numbers are not turned into text).
- (nullable NSString*)stringForKey:(NSString*)key;
// A boolean number for a boolean, an integer number for an integer or for a whole double within the signed 64-bit
// range, a double number for any other double; nil for every other kind of value.
- (nullable NSNumber*)numberForKey:(NSString*)key;
- (nullable NSArray*)arrayForKey:(NSString*)key;
- (nullable NSDictionary*)dictionaryForKey:(NSString*)key;
// YES only for a present key whose value is JSON null.
- (BOOL)isNullForKey:(NSString*)key;
- (instancetype)init VTR_UNAVAILABLE;
@end

@interface VTRServerConfigurationObjC : NSObject {
    NSString* _bundleId;
    VTRDatadogConfigurationObjC* _datadog;
    VTRAmplitudeConfigurationObjC* _amplitude;
    VTRSingularConfigurationObjC* _singular;
    VTROneSignalConfigurationObjC* _oneSignal;
    VTRAppsFlyerConfigurationObjC* _appsFlyer;
    VTRAgConfigurationObjC* _agConfig;
    NSString* _minimumAppVersion;
    NSDate* _forceUpdateDate;
    NSString* _storePage;
    BOOL _fromCache;
    NSInteger _cacheTTLSeconds;
    BOOL _cacheAvailable;
}
@property(nonatomic, readonly, copy) NSString* bundleId;
@property(nonatomic, readonly) VTRDatadogConfigurationObjC* datadog;
@property(nonatomic, readonly) VTRAmplitudeConfigurationObjC* amplitude;
@property(nonatomic, readonly) VTRSingularConfigurationObjC* singular;
@property(nonatomic, readonly) VTROneSignalConfigurationObjC* oneSignal;
@property(nonatomic, readonly) VTRAppsFlyerConfigurationObjC* appsFlyer;
@property(nonatomic, readonly) VTRAgConfigurationObjC* agConfig;
@property(nonatomic, readonly, nullable, copy) NSString* minimumAppVersion;
@property(nonatomic, readonly, nullable) NSDate* forceUpdateDate;
// Outside text: check the address before opening it.
@property(nonatomic, readonly, nullable, copy) NSString* storePage;
@property(nonatomic, readonly) BOOL fromCache;
@property(nonatomic, readonly) NSInteger cacheTTLSeconds;
@property(nonatomic, readonly) BOOL cacheAvailable;
- (instancetype)init VTR_UNAVAILABLE;
@end

NS_ASSUME_NONNULL_END
