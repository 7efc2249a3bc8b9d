/*
 * Puts together the texts and the look of the rating cards and passes both to Vantor with the host
 * that shows them. Model and style are built anew for each prompt and nothing is kept between
 * calls, so a translation installed in the meantime is used the next time.
 */
#include "RatingPrompt.h"

#include "AppImages.h"
#include "VTRCore.h"
#include "VTRRatingCards.h"

#include <QCoreApplication>

namespace RatingPrompt {

QString localized(const char* key, const QString& fallback)
{
    // Qt gives the key itself back when it finds no translation, so equality with the key means
    // missing. For "rating.title" without a translation the result is "Enjoying Platewise?". A
    // translation that reads exactly like its key would count as missing too.
    const QString translated = QCoreApplication::translate("Localizable", key);
    return translated == QString::fromLatin1(key) ? fallback : translated;
}

// Only the title and the subtitle go through the translations; the other texts are fixed English.
VTRRatingModel model()
{
    return VTRRatingModel{
        .minimumStarsForRedirect = 4,
        .icon = AppImages::named(QStringLiteral("AppIcon")),
        .title = localized("rating.title", QStringLiteral("Enjoying Platewise?")),
        .subtitle = localized("rating.subtitle", QStringLiteral("We would love to hear your feedback.")),
        .dismissTitle = QStringLiteral("Not now"),
        .reviewTitle = QStringLiteral("Thanks for your feedback!"),
        .reviewSubtitle = QStringLiteral("Let others know about your experience."),
        .reviewPrimaryTitle = QStringLiteral("Write a Review"),
        .reviewDismissTitle = QStringLiteral("Not now"),
        .thankYouTitle = QStringLiteral("Thank you!"),
        .thankYouSubtitle = QStringLiteral("We appreciate you sharing your experience."),
        .thankYouDismissTitle = QStringLiteral("Close"),
    };
}

VTRRatingStyle ratingPromptStyle()
{
    using namespace VTRSystemLook;
    // Named initialisers must follow the order in which the struct declares its fields, so a new
    // field goes in at its declared place. A default QColor is an invalid colour, not black, and
    // that is what both buttons get as background. The overlay is black at half opacity.
    return VTRRatingStyle{
        .overlayColor = QColor::fromRgbF(0, 0, 0, 0.5f),
        .cardBackgroundColor = background(),
        .cardCornerRadius = 14,
        .separatorColor = separator(),
        .titleColor = label(),
        .subtitleColor = secondaryLabel(),
        .titleFont = font(17, QFont::DemiBold),
        .subtitleFont = font(13, QFont::Normal),
        .starFilledColor = VTRRatingStyle::defaultStarColor(),
        .starOutlineColor = VTRRatingStyle::defaultStarColor(),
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

void showRatingPrompt(VTRCardHost* host)
{
    if (!host) {
        return;
    }
    VTRCore::showRatingPostCFE(host, model(), ratingPromptStyle());
}

} // namespace RatingPrompt
