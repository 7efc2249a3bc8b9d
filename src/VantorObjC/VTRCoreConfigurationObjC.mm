#import "VTRCoreConfigurationObjC.h"

#import "VTRObjCBridge.h"

#include <QThread>

#include <QCoro/QCoroThread>

using namespace VTRObjCBridge;

@implementation VTRCoreConfigurationObjC

@synthesize launchOptions = _launchOptions;
@synthesize delegate = _delegate;
@synthesize dynamicLinksDelegate = _dynamicLinksDelegate;
@synthesize autoRequestsATT = _autoRequestsATT;
@synthesize attReleaseTimeout = _attReleaseTimeout;

- (instancetype)initWithLaunchOptions:(NSDictionary*)launchOptions
                             delegate:(id<VTRCoreObjCDelegate>)delegate
                 dynamicLinksDelegate:(id<VTRDynamicLinksObjCDelegate>)dynamicLinksDelegate
                      autoRequestsATT:(BOOL)autoRequestsATT
                    attReleaseTimeout:(double)attReleaseTimeout
{
    if ((self = [super init])) {
        _launchOptions = [launchOptions copy];
        _delegate = [delegate retain];
        _dynamicLinksDelegate = [dynamicLinksDelegate retain];
        _autoRequestsATT = autoRequestsATT;
        _attReleaseTimeout = attReleaseTimeout;
    }
    return self;
}

- (instancetype)initWithLaunchOptions:(NSDictionary*)launchOptions
                             delegate:(id<VTRCoreObjCDelegate>)delegate
                 dynamicLinksDelegate:(id<VTRDynamicLinksObjCDelegate>)dynamicLinksDelegate
                      autoRequestsATT:(BOOL)autoRequestsATT
{
    return [self initWithLaunchOptions:launchOptions
                              delegate:delegate
                  dynamicLinksDelegate:dynamicLinksDelegate
                       autoRequestsATT:autoRequestsATT
                     attReleaseTimeout:8.0];
}

- (instancetype)initWithLaunchOptions:(NSDictionary*)launchOptions
                             delegate:(id<VTRCoreObjCDelegate>)delegate
                 dynamicLinksDelegate:(id<VTRDynamicLinksObjCDelegate>)dynamicLinksDelegate
{
    return [self initWithLaunchOptions:launchOptions
                              delegate:delegate
                  dynamicLinksDelegate:dynamicLinksDelegate
                       autoRequestsATT:YES
                     attReleaseTimeout:8.0];
}

- (void)dealloc
{
    [_launchOptions release];
    [_delegate release];
    [_dynamicLinksDelegate release];
    [super dealloc];
}

@end

@interface VTRDynamicLinkParamsObjC ()
- (instancetype)initWithParams:(const VTRDynamicLinkParams&)params;
@end

@implementation VTRDynamicLinkParamsObjC

@synthesize deeplink = _deeplink;
@synthesize passthrough = _passthrough;
@synthesize isDeferred = _isDeferred;
@synthesize url = _url;
@synthesize urlParameters = _urlParameters;

- (instancetype)initWithParams:(const VTRDynamicLinkParams&)params
{
    if ((self = [super init])) {
        _deeplink = [toNSString(params.deeplink()) copy];
        _passthrough = [toNSString(params.passthrough()) copy];
        _isDeferred = params.isDeferred();
        _url = params.url() ? [toNSURL(*params.url()) retain] : nil;
        _urlParameters = [toNSDictionary(params.urlParameters()) copy];
    }
    return self;
}

- (void)dealloc
{
    [_deeplink release];
    [_passthrough release];
    [_url release];
    [_urlParameters release];
    [super dealloc];
}

@end

@interface VTRCMPResultObjC ()
- (instancetype)initWithResult:(const VTRCMPResult&)result;
@end

@implementation VTRCMPResultObjC

@synthesize consentStatus = _consentStatus;
@synthesize canRequestAds = _canRequestAds;
@synthesize privacyOptionsRequired = _privacyOptionsRequired;
@synthesize formPresented = _formPresented;
@synthesize errorCode = _errorCode;
@synthesize error = _error;

- (instancetype)initWithResult:(const VTRCMPResult&)result
{
    if ((self = [super init])) {
        _consentStatus = VTRCMPConsentStatusObjC(result.consentStatus);
        _canRequestAds = result.canRequestAds;
        _privacyOptionsRequired = result.privacyOptionsRequired;
        _formPresented = result.formPresented;
        _errorCode = VTRCMPErrorCodeObjCNone;
        _error = nil;
        if (result.error) {
            switch (result.error->kind) {
            case VTRCMPError::Kind::adapterNotLinked:
                _errorCode = VTRCMPErrorCodeObjCAdapterNotLinked;
                break;
            case VTRCMPError::Kind::consentInfoUpdateFailed:
                _errorCode = VTRCMPErrorCodeObjCConsentInfoUpdateFailed;
                break;
            case VTRCMPError::Kind::formPresentationFailed:
                _errorCode = VTRCMPErrorCodeObjCFormPresentationFailed;
                break;
            }
            if (result.error->kind != VTRCMPError::Kind::adapterNotLinked && result.error->underlying) {
                _error = [toNSError(*result.error->underlying) retain];
            }
        }
    }
    return self;
}

- (void)dealloc
{
    [_error release];
    [super dealloc];
}

@end

@implementation VTRCMPDebugConfigObjC

@synthesize testDeviceIDs = _testDeviceIDs;
@synthesize geography = _geography;

- (instancetype)initWithTestDeviceIDs:(NSArray*)testDeviceIDs geography:(VTRCMPDebugGeographyObjC)geography
{
    if ((self = [super init])) {
        _testDeviceIDs = [testDeviceIDs copy];
        _geography = geography;
    }
    return self;
}

- (void)dealloc
{
    [_testDeviceIDs release];
    [super dealloc];
}

@end

namespace {

// Holds an Objective-C object strongly for as long as a C++ owner lives.
template <typename Object> class Retained
{
public:
    explicit Retained(Object object) : m_object([object retain]) {}
    ~Retained() { [m_object release]; }
    Retained(const Retained&) = delete;
    Retained& operator=(const Retained&) = delete;
    Object get() const { return m_object; }

private:
    Object m_object;
};

// Vantor's set-up delegate over a host's Objective-C delegate. Set-up awaits it as its last step: the message is
// sent from a thread of its own, never the main thread, and set-up goes on once it has returned.
class VTRCoreObjCAdapter final : public VTRCoreDelegate
{
public:
    explicit VTRCoreObjCAdapter(id<VTRCoreObjCDelegate> objc) : m_objc(std::make_shared<Retained<id>>(objc)) {}

    QCoro::Task<> didFinishSetup() override
    {
        auto finishedOrWaited = [](QThread* thread) {
            thread->wait();
            delete thread;
        };
        std::unique_ptr<QThread, decltype(finishedOrWaited)> thread(
            QThread::create([objc = m_objc] {
                const ThreadScope scope;
                id delegate = objc->get();
                if ([delegate respondsToSelector:@selector(didFinishSetup)]) {
                    [delegate didFinishSetup];
                }
            }),
            finishedOrWaited);
        thread->start();
        co_await qCoro(thread.get()).waitForFinished();
    }

private:
    std::shared_ptr<Retained<id>> m_objc;
};

// Vantor's deep-link delegate over a host's Objective-C one: forwards each link on the calling thread.
class VTRDynamicLinksObjCAdapter final : public VTRDynamicLinksDelegate
{
public:
    explicit VTRDynamicLinksObjCAdapter(id<VTRDynamicLinksObjCDelegate> objc) : m_objc(objc) {}

    void didReceiveDynamicLink(std::shared_ptr<const VTRDynamicLinkParams> params) override
    {
        const ThreadScope scope;
        VTRDynamicLinkParamsObjC* converted = toDynamicLinkParamsObjC(*params);
        [m_objc.get() didReceiveDynamicLinkWithParams:converted];
    }

private:
    Retained<id<VTRDynamicLinksObjCDelegate>> m_objc;
};

} // namespace

namespace VTRObjCBridge {

VTRDynamicLinkParamsObjC* toDynamicLinkParamsObjC(const VTRDynamicLinkParams& params)
{
    return [[[VTRDynamicLinkParamsObjC alloc] initWithParams:params] autorelease];
}

VTRCMPResultObjC* toCMPResultObjC(const VTRCMPResult& result)
{
    return [[[VTRCMPResultObjC alloc] initWithResult:result] autorelease];
}

std::optional<VTRCMPDebugConfig> toDebugConfig(VTRCMPDebugConfigObjC* config)
{
    if (!config) {
        return std::nullopt;
    }
    VTRCMPDebugConfig converted;
    for (id identifier in config.testDeviceIDs) {
        converted.testDeviceIDs.append(toQString([identifier description]));
    }
    // A geography the enumeration does not know switches the test geography off.
    const NSInteger geography = config.geography;
    converted.geography = geography >= VTRCMPDebugGeographyObjCDisable && geography <= VTRCMPDebugGeographyObjCOther
                              ? VTRCMPDebugConfig::Geography(geography)
                              : VTRCMPDebugConfig::Geography::disable;
    return converted;
}

std::shared_ptr<VTRCoreDelegate> wrapDelegate(id<VTRCoreObjCDelegate> delegate)
{
    return delegate ? std::make_shared<VTRCoreObjCAdapter>(delegate) : nullptr;
}

std::shared_ptr<VTRDynamicLinksDelegate> wrapDynamicLinksDelegate(id<VTRDynamicLinksObjCDelegate> delegate)
{
    return delegate ? std::make_shared<VTRDynamicLinksObjCAdapter>(delegate) : nullptr;
}

VTRCoreConfiguration toCoreConfiguration(VTRCoreConfigurationObjC* configuration)
{
    VTRCoreConfiguration converted;
    converted.launchOptions = toOptionalQVariantMap(configuration.launchOptions);
    converted.delegate = wrapDelegate(configuration.delegate);
    converted.dynamicLinksDelegate = wrapDynamicLinksDelegate(configuration.dynamicLinksDelegate);
    converted.autoRequestsATT = configuration.autoRequestsATT;
    converted.attReleaseTimeout = std::chrono::duration<double>(configuration.attReleaseTimeout);
    return converted;
}

} // namespace VTRObjCBridge
