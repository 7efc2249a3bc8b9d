// Conversions between the Objective-C facade's objects and Vantor's C++ values (Objective-C++ only, private to the
// facade and its tests).
#pragma once

#import "VTRCoreConfigurationObjC.h"
#import "VTRObjCPlatform.h"
#import "VTRRatingStyleObjC.h"
#import "VTRServerConfigurationObjC.h"

#include "VTRConsentService.h"
#include "VTRCoreConfiguration.h"
#include "VTRRatingTypes.h"
#include "VTRServerConfiguration.h"
#include "VTRServiceTypes.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <Block.h>

#include <memory>
#include <optional>

namespace VTRObjCBridge {

// Strings and URLs; nil gives an empty or absent value, and an absent value gives nil.
QString toQString(NSString* string);
std::optional<QString> toOptionalQString(NSString* string);
NSString* toNSString(const QString& string);
NSString* toNSString(const std::optional<QString>& string);
QUrl toQUrl(NSURL* url);
NSURL* toNSURL(const QUrl& url); // nil for an empty URL

// Arbitrary values: strings, numbers (booleans, integers and doubles kept apart), dates, URLs, arrays,
// dictionaries with their keys as text, and NSNull (a null placeholder); anything else becomes its description.
QVariant toQVariant(id object);
QVariantMap toQVariantMap(NSDictionary* dictionary);
std::optional<QVariantMap> toOptionalQVariantMap(NSDictionary* dictionary);
id toObject(const QVariant& value);
NSDictionary* toNSDictionary(const QVariantMap& map);

QColor toQColor(VTRColorObjC* color);           // nil gives the invalid colour (none)
VTRColorObjC* toColorObjC(const QColor& color); // the invalid colour gives nil
QFont toQFont(VTRFontObjC* font);
VTRFontObjC* toFontObjC(const QFont& font);

VTRRatingStyle toRatingStyle(VTRRatingStyleObjC* style);
VTRRatingOutcomeObjC* toOutcomeObjC(const VTRRatingOutcome& outcome);

VTRCMPResultObjC* toCMPResultObjC(const VTRCMPResult& result);
std::optional<VTRCMPDebugConfig> toDebugConfig(VTRCMPDebugConfigObjC* config);
NSError* toNSError(const VTRError& error);

VTRServerConfigurationObjC* toServerConfigurationObjC(const VTRServerConfiguration& configuration);
VTRAgConfigurationObjC* toAgConfigurationObjC(const AgConfiguration& configuration);

// The delegates as Vantor holds them; each keeps its Objective-C object alive while Vantor holds it.
std::shared_ptr<VTRCoreDelegate> wrapDelegate(id<VTRCoreObjCDelegate> delegate);
std::shared_ptr<VTRDynamicLinksDelegate> wrapDynamicLinksDelegate(id<VTRDynamicLinksObjCDelegate> delegate);
VTRCoreConfiguration toCoreConfiguration(VTRCoreConfigurationObjC* configuration);
VTRDynamicLinkParamsObjC* toDynamicLinkParamsObjC(const VTRDynamicLinkParams& params);

// Lets the calling thread use Objective-C objects while it exists: registers a thread the runtime does not know
// yet (one Qt started), with an autorelease pool; both are undone at the end of the scope.
class ThreadScope
{
public:
    ThreadScope();
    ~ThreadScope();
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;

private:
    bool m_registered;
    NSAutoreleasePool* m_pool;
};

// A block copied off the stack and released with its last holder, so that std::function copies may share it.
template <typename Block> class HeldBlock
{
public:
    // The blocks runtime's own copy: under the GCC runtime a block is no Objective-C object that answers -copy.
    explicit HeldBlock(Block block) : m_block(Block_copy(block)) {}
    ~HeldBlock() { Block_release(m_block); }
    HeldBlock(const HeldBlock&) = delete;
    HeldBlock& operator=(const HeldBlock&) = delete;
    Block get() const { return m_block; }

private:
    Block m_block;
};

template <typename Block> std::shared_ptr<HeldBlock<Block>> hold(Block block)
{
    return block ? std::make_shared<HeldBlock<Block>>(block) : nullptr;
}

} // namespace VTRObjCBridge
