/*
 * Builds the default look of the rating cards and reduces the full model to the star card's part.
 * defaultStyle combines the colour and font helpers into a new style by value, so a caller may
 * change its copy freely. The star colour is the exception: one static object, handed out by
 * reference.
 */
#include "VTRRatingTypes.h"

namespace VTRSystemLook {

QColor background()
{
    return QColor(255, 255, 255);
}

QColor secondaryBackground()
{
    return QColor(242, 242, 247);
}

QColor label()
{
    return QColor(0, 0, 0);
}

QColor secondaryLabel()
{
    // The f suffix keeps the division in floating point; 60 / 255 in integers would give 0 and
    // turn the colour black.
    return QColor::fromRgbF(60 / 255.0f, 60 / 255.0f, 67 / 255.0f, 0.6f);
}

QColor separator()
{
    return QColor::fromRgbF(60 / 255.0f, 60 / 255.0f, 67 / 255.0f, 0.29f);
}

QColor blue()
{
    return QColor(0, 122, 255);
}

QColor green()
{
    return QColor(52, 199, 89);
}

QColor yellow()
{
    return QColor(255, 204, 0);
}

QFont font(int pixelSize, QFont::Weight weight)
{
    QFont font;
    // A size in pixels does not scale with the screen's logical DPI, as a point size would.
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace VTRSystemLook

const QColor& VTRRatingStyle::defaultStarColor()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const QColor color = QColor::fromRgbF(1.0f, 0.75f, 0.0f, 1.0f);
    return color;
}

VTRRatingStyle VTRRatingStyle::defaultStyle()
{
    using namespace VTRSystemLook;
    // Designated initializers must follow the declaration order, so reordering fields in the
    // header means reordering them here. Both buttons get an invalid background colour, which
    // makes appliedCornerRadius() return 0 despite the radius of 12; the 12 takes effect once a
    // valid colour is set.
    return VTRRatingStyle{
        .overlayColor = QColor::fromRgbF(0, 0, 0, 0.5f),
        .cardBackgroundColor = background(),
        .cardCornerRadius = 14,
        .separatorColor = separator(),
        .titleColor = label(),
        .subtitleColor = secondaryLabel(),
        .titleFont = font(17, QFont::DemiBold),
        .subtitleFont = font(13, QFont::Normal),
        .starFilledColor = defaultStarColor(),
        .starOutlineColor = defaultStarColor(),
        .primaryButton = VTRRatingButtonStyle{.titleColor = blue(),
                                              .backgroundColor = QColor(),
                                              .font = font(17, QFont::DemiBold),
                                              .cornerRadius = 12,
                                              .height = 44,
                                              .inset = 0},
        .dismissButton = VTRRatingButtonStyle{.titleColor = secondaryLabel(),
                                              .backgroundColor = QColor(),
                                              .font = font(15, QFont::Normal),
                                              .cornerRadius = 12,
                                              .height = 44,
                                              .inset = 0},
        .showsIcon = true,
        .showsStarsOnReview = false,
        .showsCloseButton = false,
        .closeButtonColor = secondaryLabel(),
    };
}

VTRRatingViewModel VTRRatingViewModel::from(const VTRRatingModel& model)
{
    // The values are matched by position. The last three are all QString, so swapping two of them
    // would still compile.
    return VTRRatingViewModel{model.minimumStarsForRedirect, model.icon, model.title, model.subtitle,
                              model.dismissTitle};
}
