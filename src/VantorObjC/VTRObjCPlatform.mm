#import "VTRObjCPlatform.h"

#import "VTRObjCBridge.h"

#include <QFont>

@implementation VTRColorObjC

@synthesize red = _red;
@synthesize green = _green;
@synthesize blue = _blue;
@synthesize alpha = _alpha;

+ (instancetype)colorWithRed:(double)red green:(double)green blue:(double)blue alpha:(double)alpha
{
    return [[[self alloc] initWithRed:red green:green blue:blue alpha:alpha] autorelease];
}

- (instancetype)initWithRed:(double)red green:(double)green blue:(double)blue alpha:(double)alpha
{
    if ((self = [super init])) {
        _red = red;
        _green = green;
        _blue = blue;
        _alpha = alpha;
    }
    return self;
}

@end

@interface VTRFontObjC ()
- (instancetype)initWithQFont:(const QFont&)font;
- (const QFont&)qFont;
@end

@implementation VTRFontObjC

+ (instancetype)fontWithFamily:(NSString*)family pixelSize:(NSInteger)pixelSize weight:(NSInteger)weight
{
    return [[[self alloc] initWithFamily:family pixelSize:pixelSize weight:weight] autorelease];
}

- (instancetype)initWithFamily:(NSString*)family pixelSize:(NSInteger)pixelSize weight:(NSInteger)weight
{
    QFont font;
    if (family) {
        font.setFamily(VTRObjCBridge::toQString(family));
    }
    font.setPixelSize(int(pixelSize));
    font.setWeight(QFont::Weight(qBound(1, int(weight), 1000)));
    return [self initWithQFont:font];
}

- (instancetype)initWithQFont:(const QFont&)font
{
    if ((self = [super init])) {
        _font = new QFont(font);
    }
    return self;
}

- (void)dealloc
{
    delete static_cast<QFont*>(_font);
    [super dealloc];
}

- (const QFont&)qFont
{
    return *static_cast<const QFont*>(_font);
}

- (NSString*)family
{
    const QFont& font = *static_cast<const QFont*>(_font);
    return font.resolveMask() & QFont::FamilyResolved ? VTRObjCBridge::toNSString(font.family()) : nil;
}

- (NSInteger)pixelSize
{
    return static_cast<const QFont*>(_font)->pixelSize();
}

- (NSInteger)weight
{
    return static_cast<const QFont*>(_font)->weight();
}

@end

namespace VTRObjCBridge {

QFont toQFont(VTRFontObjC* font)
{
    return font ? [font qFont] : QFont();
}

VTRFontObjC* toFontObjC(const QFont& font)
{
    return [[[VTRFontObjC alloc] initWithQFont:font] autorelease];
}

QColor toQColor(VTRColorObjC* color)
{
    return color ? QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha))
                 : QColor();
}

VTRColorObjC* toColorObjC(const QColor& color)
{
    if (!color.isValid()) {
        return nil;
    }
    const QColor rgb = color.toRgb();
    return [VTRColorObjC colorWithRed:rgb.redF() green:rgb.greenF() blue:rgb.blueF() alpha:rgb.alphaF()];
}

} // namespace VTRObjCBridge

@implementation VTRUserActivityObjC

@synthesize activityType = _activityType;
@synthesize webpageURL = _webpageURL;
@synthesize userInfo = _userInfo;

- (instancetype)initWithActivityType:(NSString*)activityType
                          webpageURL:(NSURL*)webpageURL
                            userInfo:(NSDictionary*)userInfo
{
    if ((self = [super init])) {
        _activityType = [activityType copy];
        _webpageURL = [webpageURL retain];
        _userInfo = [userInfo copy];
    }
    return self;
}

- (void)dealloc
{
    [_activityType release];
    [_webpageURL release];
    [_userInfo release];
    [super dealloc];
}

@end
