#import "VTRRatingStyleObjC.h"

#import "VTRObjCBridge.h"

using namespace VTRObjCBridge;

namespace {

VTRRatingButtonStyleObjC* toButtonStyleObjC(const VTRRatingButtonStyle& style)
{
    return [[[VTRRatingButtonStyleObjC alloc] initWithTitleColor:toColorObjC(style.titleColor)
                                                 backgroundColor:toColorObjC(style.backgroundColor)
                                                            font:toFontObjC(style.font)
                                                    cornerRadius:style.cornerRadius
                                                          height:style.height
                                                           inset:style.inset] autorelease];
}

VTRRatingButtonStyle toButtonStyle(VTRRatingButtonStyleObjC* style)
{
    return VTRRatingButtonStyle{.titleColor = toQColor(style.titleColor),
                                .backgroundColor = toQColor(style.backgroundColor),
                                .font = toQFont(style.font),
                                .cornerRadius = style.cornerRadius,
                                .height = style.height,
                                .inset = style.inset};
}

} // namespace

@implementation VTRRatingButtonStyleObjC

@synthesize titleColor = _titleColor;
@synthesize backgroundColor = _backgroundColor;
@synthesize font = _font;
@synthesize cornerRadius = _cornerRadius;
@synthesize height = _height;
@synthesize inset = _inset;

- (instancetype)initWithTitleColor:(VTRColorObjC*)titleColor
                   backgroundColor:(VTRColorObjC*)backgroundColor
                              font:(VTRFontObjC*)font
                      cornerRadius:(double)cornerRadius
                            height:(double)height
                             inset:(double)inset
{
    if ((self = [super init])) {
        _titleColor = [titleColor retain];
        _backgroundColor = [backgroundColor retain];
        _font = [font retain];
        _cornerRadius = cornerRadius;
        _height = height;
        _inset = inset;
    }
    return self;
}

- (void)dealloc
{
    [_titleColor release];
    [_backgroundColor release];
    [_font release];
    [super dealloc];
}

@end

@implementation VTRRatingStyleObjC

@synthesize overlayColor = _overlayColor;
@synthesize cardBackgroundColor = _cardBackgroundColor;
@synthesize cardCornerRadius = _cardCornerRadius;
@synthesize separatorColor = _separatorColor;
@synthesize titleColor = _titleColor;
@synthesize subtitleColor = _subtitleColor;
@synthesize titleFont = _titleFont;
@synthesize subtitleFont = _subtitleFont;
@synthesize starFilledColor = _starFilledColor;
@synthesize starOutlineColor = _starOutlineColor;
@synthesize primaryButton = _primaryButton;
@synthesize dismissButton = _dismissButton;
@synthesize showsIcon = _showsIcon;
@synthesize showsStarsOnReview = _showsStarsOnReview;
@synthesize showsCloseButton = _showsCloseButton;
@synthesize closeButtonColor = _closeButtonColor;

- (instancetype)init
{
    if ((self = [super init])) {
        const VTRRatingStyle style = VTRRatingStyle::defaultStyle();
        _overlayColor = [toColorObjC(style.overlayColor) retain];
        _cardBackgroundColor = [toColorObjC(style.cardBackgroundColor) retain];
        _cardCornerRadius = style.cardCornerRadius;
        _separatorColor = [toColorObjC(style.separatorColor) retain];
        _titleColor = [toColorObjC(style.titleColor) retain];
        _subtitleColor = [toColorObjC(style.subtitleColor) retain];
        _titleFont = [toFontObjC(style.titleFont) retain];
        _subtitleFont = [toFontObjC(style.subtitleFont) retain];
        _starFilledColor = [toColorObjC(style.starFilledColor) retain];
        _starOutlineColor = [toColorObjC(style.starOutlineColor) retain];
        _primaryButton = [toButtonStyleObjC(style.primaryButton) retain];
        _dismissButton = [toButtonStyleObjC(style.dismissButton) retain];
        _showsIcon = style.showsIcon;
        _showsStarsOnReview = style.showsStarsOnReview;
        _showsCloseButton = style.showsCloseButton;
        _closeButtonColor = [toColorObjC(style.closeButtonColor) retain];
    }
    return self;
}

- (void)dealloc
{
    for (id object : std::initializer_list<id>{_overlayColor, _cardBackgroundColor, _separatorColor, _titleColor,
                                               _subtitleColor, _titleFont, _subtitleFont, _starFilledColor,
                                               _starOutlineColor, _primaryButton, _dismissButton, _closeButtonColor}) {
        [object release];
    }
    [super dealloc];
}

@end

@interface VTRRatingOutcomeObjC ()
- (instancetype)initWithOutcome:(const VTRRatingOutcome&)outcome;
@end

@implementation VTRRatingOutcomeObjC

@synthesize kind = _kind;
@synthesize stars = _stars;
@synthesize liked = _liked;

- (instancetype)initWithOutcome:(const VTRRatingOutcome&)outcome
{
    if ((self = [super init])) {
        const bool rated = outcome.kind == VTRRatingOutcome::Kind::rated;
        _kind = rated ? VTRRatingOutcomeKindObjCRated : VTRRatingOutcomeKindObjCDismissed;
        _stars = rated ? outcome.stars : 0;
        _liked = rated && outcome.liked;
    }
    return self;
}

@end

namespace VTRObjCBridge {

VTRRatingStyle toRatingStyle(VTRRatingStyleObjC* style)
{
    return VTRRatingStyle{.overlayColor = toQColor(style.overlayColor),
                          .cardBackgroundColor = toQColor(style.cardBackgroundColor),
                          .cardCornerRadius = style.cardCornerRadius,
                          .separatorColor = toQColor(style.separatorColor),
                          .titleColor = toQColor(style.titleColor),
                          .subtitleColor = toQColor(style.subtitleColor),
                          .titleFont = toQFont(style.titleFont),
                          .subtitleFont = toQFont(style.subtitleFont),
                          .starFilledColor = toQColor(style.starFilledColor),
                          .starOutlineColor = toQColor(style.starOutlineColor),
                          .primaryButton = toButtonStyle(style.primaryButton),
                          .dismissButton = toButtonStyle(style.dismissButton),
                          .showsIcon = bool(style.showsIcon),
                          .showsStarsOnReview = bool(style.showsStarsOnReview),
                          .showsCloseButton = bool(style.showsCloseButton),
                          .closeButtonColor = toQColor(style.closeButtonColor)};
}

VTRRatingOutcomeObjC* toOutcomeObjC(const VTRRatingOutcome& outcome)
{
    return [[[VTRRatingOutcomeObjC alloc] initWithOutcome:outcome] autorelease];
}

} // namespace VTRObjCBridge
