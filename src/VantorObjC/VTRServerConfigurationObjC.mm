#import "VTRServerConfigurationObjC.h"

#import "VTRObjCBridge.h"

#include <cmath>

using namespace VTRObjCBridge;

namespace {

// Releases each object ivar of a snapshot class.
void releaseAll(std::initializer_list<id> objects)
{
    for (id object : objects) {
        [object release];
    }
}

NSString* copied(const std::optional<QString>& text)
{
    return [toNSString(text) copy];
}

// A JSON value as a platform object; nested values the same way.
id toObject(const VTRJSONValue& value)
{
    switch (value.kind()) {
    case VTRJSONValue::Kind::String:
        return toNSString(*value.stringValue());
    case VTRJSONValue::Kind::Int:
        return [NSNumber numberWithLongLong:*value.intValue()];
    case VTRJSONValue::Kind::Double:
        return [NSNumber numberWithDouble:*value.doubleValue()];
    case VTRJSONValue::Kind::Bool:
        return [NSNumber numberWithBool:*value.boolValue()];
    case VTRJSONValue::Kind::Object: {
        const VTRJSONValue::Object members = *value.objectValue();
        NSMutableDictionary* dictionary = [NSMutableDictionary dictionaryWithCapacity:NSUInteger(members.size())];
        for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
            [dictionary setObject:toObject(it.value()) forKey:toNSString(it.key())];
        }
        return dictionary;
    }
    case VTRJSONValue::Kind::Array: {
        const VTRJSONValue::Array elements = *value.arrayValue();
        NSMutableArray* array = [NSMutableArray arrayWithCapacity:NSUInteger(elements.size())];
        for (const VTRJSONValue& element : elements) {
            [array addObject:toObject(element)];
        }
        return array;
    }
    case VTRJSONValue::Kind::Null:
        break;
    }
    return [NSNull null];
}

} // namespace

@interface VTRDatadogConfigurationObjC ()
- (instancetype)initWithBlock:(const DatadogConfiguration&)block;
@end

@implementation VTRDatadogConfigurationObjC

@synthesize implementation = _implementation;
@synthesize sessionSampleRate = _sessionSampleRate;
@synthesize applicationId = _applicationId;
@synthesize clientToken = _clientToken;

- (instancetype)initWithBlock:(const DatadogConfiguration&)block
{
    if ((self = [super init])) {
        _implementation = block.implementation;
        _sessionSampleRate = block.sessionSampleRate ? [[NSNumber alloc] initWithFloat:*block.sessionSampleRate] : nil;
        _applicationId = copied(block.applicationId);
        _clientToken = copied(block.clientToken);
    }
    return self;
}

- (void)dealloc
{
    releaseAll({_sessionSampleRate, _applicationId, _clientToken});
    [super dealloc];
}

@end

@interface VTRAmplitudeConfigurationObjC ()
- (instancetype)initWithBlock:(const AmplitudeConfiguration&)block;
@end

@implementation VTRAmplitudeConfigurationObjC

@synthesize implementation = _implementation;
@synthesize region = _region;
@synthesize applicationKey = _applicationKey;

- (instancetype)initWithBlock:(const AmplitudeConfiguration&)block
{
    if ((self = [super init])) {
        _implementation = block.implementation;
        _region = copied(block.region);
        _applicationKey = copied(block.applicationKey);
    }
    return self;
}

- (void)dealloc
{
    releaseAll({_region, _applicationKey});
    [super dealloc];
}

@end

@interface VTRSingularConfigurationObjC ()
- (instancetype)initWithBlock:(const SingularConfiguration&)block;
@end

@implementation VTRSingularConfigurationObjC

@synthesize implementation = _implementation;
@synthesize sdkKey = _sdkKey;
@synthesize sdkSecret = _sdkSecret;

- (instancetype)initWithBlock:(const SingularConfiguration&)block
{
    if ((self = [super init])) {
        _implementation = block.implementation;
        _sdkKey = copied(block.sdkKey);
        _sdkSecret = copied(block.sdkSecret);
    }
    return self;
}

- (void)dealloc
{
    releaseAll({_sdkKey, _sdkSecret});
    [super dealloc];
}

@end

@interface VTROneSignalConfigurationObjC ()
- (instancetype)initWithBlock:(const OneSignalConfiguration&)block;
@end

@implementation VTROneSignalConfigurationObjC

@synthesize implementation = _implementation;
@synthesize appID = _appID;

- (instancetype)initWithBlock:(const OneSignalConfiguration&)block
{
    if ((self = [super init])) {
        _implementation = block.implementation;
        _appID = copied(block.appID);
    }
    return self;
}

- (void)dealloc
{
    [_appID release];
    [super dealloc];
}

@end

@interface VTRAppsFlyerConfigurationObjC ()
- (instancetype)initWithBlock:(const AppsFlyerConfiguration&)block;
@end

@implementation VTRAppsFlyerConfigurationObjC

@synthesize implementation = _implementation;
@synthesize sdkKey = _sdkKey;
@synthesize appID = _appID;
@synthesize appInviteOneLinkID = _appInviteOneLinkID;

- (instancetype)initWithBlock:(const AppsFlyerConfiguration&)block
{
    if ((self = [super init])) {
        _implementation = block.implementation;
        _sdkKey = copied(block.sdkKey);
        _appID = copied(block.appID);
        _appInviteOneLinkID = copied(block.appInviteOneLinkID);
    }
    return self;
}

- (void)dealloc
{
    releaseAll({_sdkKey, _appID, _appInviteOneLinkID});
    [super dealloc];
}

@end

@interface VTRAgConfigurationObjC ()
- (instancetype)initWithConfiguration:(const AgConfiguration&)configuration;
- (const AgConfiguration&)configuration;
@end

@implementation VTRAgConfigurationObjC

- (instancetype)initWithConfiguration:(const AgConfiguration&)configuration
{
    if ((self = [super init])) {
        _configuration = new AgConfiguration(configuration);
    }
    return self;
}

- (void)dealloc
{
    delete static_cast<AgConfiguration*>(_configuration);
    [super dealloc];
}

- (const AgConfiguration&)configuration
{
    return *static_cast<const AgConfiguration*>(_configuration);
}

- (NSDictionary*)values
{
    const VTRJSONValue::Object& values = [self configuration].values;
    NSMutableDictionary* dictionary = [NSMutableDictionary dictionaryWithCapacity:NSUInteger(values.size())];
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        [dictionary setObject:toObject(it.value()) forKey:toNSString(it.key())];
    }
    return dictionary;
}

- (BOOL)isEmpty
{
    return [self configuration].values.isEmpty();
}

- (BOOL)containsKey:(NSString*)key
{
    return [self configuration].values.contains(toQString(key));
}

- (BOOL)boolForKey:(NSString*)key defaultValue:(BOOL)defaultValue
{
    return [self configuration].boolForKey(toQString(key)).value_or(defaultValue);
}

- (NSString*)stringForKey:(NSString*)key
{
    return toNSString([self configuration].stringForKey(toQString(key)));
}

- (NSNumber*)numberForKey:(NSString*)key
{
    const std::optional<VTRJSONValue> value = [self configuration].valueForKey(toQString(key));
    if (!value) {
        return nil;
    }
    switch (value->kind()) {
    case VTRJSONValue::Kind::Bool:
        return [NSNumber numberWithBool:*value->boolValue()];
    case VTRJSONValue::Kind::Int:
    case VTRJSONValue::Kind::Double:
        // A whole double within the signed 64-bit range reads as an integer, any other double as a double.
        if (const std::optional<qint64> whole = value->intValue()) {
            return [NSNumber numberWithLongLong:*whole];
        }
        return [NSNumber numberWithDouble:*value->doubleValue()];
    default:
        return nil;
    }
}

- (NSArray*)arrayForKey:(NSString*)key
{
    const std::optional<VTRJSONValue> value = [self configuration].valueForKey(toQString(key));
    return value && value->kind() == VTRJSONValue::Kind::Array ? toObject(*value) : nil;
}

- (NSDictionary*)dictionaryForKey:(NSString*)key
{
    const std::optional<VTRJSONValue> value = [self configuration].valueForKey(toQString(key));
    return value && value->kind() == VTRJSONValue::Kind::Object ? toObject(*value) : nil;
}

- (BOOL)isNullForKey:(NSString*)key
{
    return [self configuration].isNullForKey(toQString(key));
}

@end

@interface VTRServerConfigurationObjC ()
- (instancetype)initWithConfiguration:(const VTRServerConfiguration&)configuration;
@end

@implementation VTRServerConfigurationObjC

@synthesize bundleId = _bundleId;
@synthesize datadog = _datadog;
@synthesize amplitude = _amplitude;
@synthesize singular = _singular;
@synthesize oneSignal = _oneSignal;
@synthesize appsFlyer = _appsFlyer;
@synthesize agConfig = _agConfig;
@synthesize minimumAppVersion = _minimumAppVersion;
@synthesize forceUpdateDate = _forceUpdateDate;
@synthesize storePage = _storePage;
@synthesize fromCache = _fromCache;
@synthesize cacheTTLSeconds = _cacheTTLSeconds;
@synthesize cacheAvailable = _cacheAvailable;

- (instancetype)initWithConfiguration:(const VTRServerConfiguration&)configuration
{
    if ((self = [super init])) {
        _bundleId = [toNSString(configuration.bundleId) copy];
        _datadog = [[VTRDatadogConfigurationObjC alloc] initWithBlock:configuration.datadog];
        _amplitude = [[VTRAmplitudeConfigurationObjC alloc] initWithBlock:configuration.amplitude];
        _singular = [[VTRSingularConfigurationObjC alloc] initWithBlock:configuration.singular];
        _oneSignal = [[VTROneSignalConfigurationObjC alloc] initWithBlock:configuration.oneSignal];
        _appsFlyer = [[VTRAppsFlyerConfigurationObjC alloc] initWithBlock:configuration.appsFlyer];
        _agConfig = [[VTRAgConfigurationObjC alloc] initWithConfiguration:configuration.agConfig];
        _minimumAppVersion = copied(configuration.minimumAppVersion);
        _forceUpdateDate =
            configuration.forceUpdateDate
                ? [[NSDate alloc]
                      initWithTimeIntervalSince1970:double(configuration.forceUpdateDate->toMSecsSinceEpoch()) / 1000.0]
                : nil;
        _storePage = copied(configuration.storePage);
        _fromCache = configuration.fromCache;
        _cacheTTLSeconds = NSInteger(configuration.cacheTTLSeconds);
        _cacheAvailable = configuration.cacheAvailable;
    }
    return self;
}

- (void)dealloc
{
    releaseAll({_bundleId, _datadog, _amplitude, _singular, _oneSignal, _appsFlyer, _agConfig, _minimumAppVersion,
                _forceUpdateDate, _storePage});
    [super dealloc];
}

@end

namespace VTRObjCBridge {

VTRServerConfigurationObjC* toServerConfigurationObjC(const VTRServerConfiguration& configuration)
{
    return [[[VTRServerConfigurationObjC alloc] initWithConfiguration:configuration] autorelease];
}

VTRAgConfigurationObjC* toAgConfigurationObjC(const AgConfiguration& configuration)
{
    return [[[VTRAgConfigurationObjC alloc] initWithConfiguration:configuration] autorelease];
}

} // namespace VTRObjCBridge
