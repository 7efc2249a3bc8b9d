// What the Objective-C facade uses in place of the phone's view, colour, font and activity types on this platform.
#pragma once

#import <Foundation/Foundation.h>

// The screen a facade call presents from. Where the phone's facade takes the presenting view controller, ours takes
// the card host the app already uses for the top-most presented screen (Vantor's cards and the consent form are
// shown through it); the host keeps it alive for as long as it shows something.
#ifdef __cplusplus
class VTRCardHost;
typedef VTRCardHost* VTRPresenterHandle;
class VTRVersionViewModel;
typedef VTRVersionViewModel* VTRVersionViewHandle;
#else
typedef struct VTRCardHost* VTRPresenterHandle;
typedef struct VTRVersionViewModel* VTRVersionViewHandle;
#endif

// Marks the plain initialiser of a class that only its own initialisers (or the facade) create.
#define VTR_UNAVAILABLE __attribute__((unavailable("use the class's own initialiser")))

NS_ASSUME_NONNULL_BEGIN

// An sRGB colour, each component from 0 to 1. Immutable.
@interface VTRColorObjC : NSObject {
    double _red;
    double _green;
    double _blue;
    double _alpha;
}
@property(nonatomic, readonly) double red;
@property(nonatomic, readonly) double green;
@property(nonatomic, readonly) double blue;
@property(nonatomic, readonly) double alpha;
+ (instancetype)colorWithRed:(double)red green:(double)green blue:(double)blue alpha:(double)alpha;
- (instancetype)initWithRed:(double)red green:(double)green blue:(double)blue alpha:(double)alpha;
@end

// A font: a family (nil: the system font), a size in pixels and a weight from 100 (thin) to 900 (black), 400 being
// regular. Immutable.
@interface VTRFontObjC : NSObject {
    void* _font;
}
@property(nonatomic, readonly, nullable) NSString* family;
@property(nonatomic, readonly) NSInteger pixelSize;
@property(nonatomic, readonly) NSInteger weight;
+ (instancetype)fontWithFamily:(nullable NSString*)family pixelSize:(NSInteger)pixelSize weight:(NSInteger)weight;
- (instancetype)initWithFamily:(nullable NSString*)family pixelSize:(NSInteger)pixelSize weight:(NSInteger)weight;
@end

// An activity continued from elsewhere (a universal link, for example), as the platform hands it to the app.
// Immutable.
@interface VTRUserActivityObjC : NSObject {
    NSString* _activityType;
    NSURL* _webpageURL;
    NSDictionary* _userInfo;
}
@property(nonatomic, readonly, copy) NSString* activityType;
@property(nonatomic, readonly, nullable) NSURL* webpageURL;
@property(nonatomic, readonly, nullable) NSDictionary* userInfo;
- (instancetype)initWithActivityType:(NSString*)activityType
                          webpageURL:(nullable NSURL*)webpageURL
                            userInfo:(nullable NSDictionary*)userInfo;
@end

NS_ASSUME_NONNULL_END
