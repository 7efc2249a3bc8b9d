// The rating cards' look and the rating outcome for hosts of the Objective-C facade.
#pragma once

#import "VTRObjCPlatform.h"

#import <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

// The look of one card button. Without a background colour the button keeps its plain background. Immutable.
@interface VTRRatingButtonStyleObjC : NSObject {
    VTRColorObjC* _titleColor;
    VTRColorObjC* _backgroundColor;
    VTRFontObjC* _font;
    double _cornerRadius;
    double _height;
    double _inset;
}
@property(nonatomic, readonly) VTRColorObjC* titleColor;
@property(nonatomic, readonly, nullable) VTRColorObjC* backgroundColor;
@property(nonatomic, readonly) VTRFontObjC* font;
@property(nonatomic, readonly) double cornerRadius;
@property(nonatomic, readonly) double height;
@property(nonatomic, readonly) double inset;
- (instancetype)initWithTitleColor:(VTRColorObjC*)titleColor
                   backgroundColor:(nullable VTRColorObjC*)backgroundColor
                              font:(VTRFontObjC*)font
                      cornerRadius:(double)cornerRadius
                            height:(double)height
                             inset:(double)inset;
- (instancetype)init VTR_UNAVAILABLE;
@end

// The look of the three rating cards. A new object holds the default style; the host changes what it wants. The
// facade reads it once, when a rating member is called, and never writes to it. Not synchronised: use it on the
// main thread.
@interface VTRRatingStyleObjC : NSObject {
    VTRColorObjC* _overlayColor;
    VTRColorObjC* _cardBackgroundColor;
    double _cardCornerRadius;
    VTRColorObjC* _separatorColor;
    VTRColorObjC* _titleColor;
    VTRColorObjC* _subtitleColor;
    VTRFontObjC* _titleFont;
    VTRFontObjC* _subtitleFont;
    VTRColorObjC* _starFilledColor;
    VTRColorObjC* _starOutlineColor;
    VTRRatingButtonStyleObjC* _primaryButton;
    VTRRatingButtonStyleObjC* _dismissButton;
    BOOL _showsIcon;
    BOOL _showsStarsOnReview;
    BOOL _showsCloseButton;
    VTRColorObjC* _closeButtonColor;
}
@property(nonatomic, retain) VTRColorObjC* overlayColor;
@property(nonatomic, retain) VTRColorObjC* cardBackgroundColor;
@property(nonatomic) double cardCornerRadius;
// nil: no separator lines.
@property(nonatomic, retain, nullable) VTRColorObjC* separatorColor;
@property(nonatomic, retain) VTRColorObjC* titleColor;
@property(nonatomic, retain) VTRColorObjC* subtitleColor;
@property(nonatomic, retain) VTRFontObjC* titleFont;
@property(nonatomic, retain) VTRFontObjC* subtitleFont;
@property(nonatomic, retain) VTRColorObjC* starFilledColor;
@property(nonatomic, retain) VTRColorObjC* starOutlineColor;
@property(nonatomic, retain) VTRRatingButtonStyleObjC* primaryButton;
@property(nonatomic, retain) VTRRatingButtonStyleObjC* dismissButton;
@property(nonatomic) BOOL showsIcon;
@property(nonatomic) BOOL showsStarsOnReview;
@property(nonatomic) BOOL showsCloseButton;
@property(nonatomic, retain) VTRColorObjC* closeButtonColor;
- (instancetype)init;
@end

typedef NS_ENUM(NSInteger, VTRRatingOutcomeKindObjC) {
    VTRRatingOutcomeKindObjCRated = 0,
    VTRRatingOutcomeKindObjCDismissed = 1,
};

// How the person answered the star card. Immutable; built only by the facade.
@interface VTRRatingOutcomeObjC : NSObject {
    VTRRatingOutcomeKindObjC _kind;
    NSInteger _stars;
    BOOL _liked;
}
@property(nonatomic, readonly) VTRRatingOutcomeKindObjC kind;
// The chosen stars; 0 when dismissed.
@property(nonatomic, readonly) NSInteger stars;
// YES when the rating led to the review card; NO on the thank-you path and when dismissed.
@property(nonatomic, readonly) BOOL liked;
- (instancetype)init VTR_UNAVAILABLE;
@end

NS_ASSUME_NONNULL_END
