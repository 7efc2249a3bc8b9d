#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

#include <optional>
#include <variant>

// The look of one button on the rating cards. A background colour is optional: without one the button keeps its
// plain background and the corner radius does not apply. `height` and `inset` place the button on the card.
struct VTRRatingButtonStyle
{
    Q_GADGET
    QML_VALUE_TYPE(ratingButtonStyle)
    Q_PROPERTY(QColor titleColor MEMBER titleColor)
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
    Q_PROPERTY(bool hasBackground READ hasBackground)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(double cornerRadius MEMBER cornerRadius)
    Q_PROPERTY(double height MEMBER height)
    Q_PROPERTY(double inset MEMBER inset)

public:
    QColor titleColor;
    QColor backgroundColor; // invalid: none
    QFont font;
    double cornerRadius = 0;
    double height = 0;
    double inset = 0;

    bool hasBackground() const { return backgroundColor.isValid(); }
    // The corner radius the button is drawn with: only together with a background colour.
    double appliedCornerRadius() const { return hasBackground() ? cornerRadius : 0; }

    bool operator==(const VTRRatingButtonStyle&) const = default;
};

// The look of the three rating cards. `separatorColor` is optional (invalid: no separator lines).
struct VTRRatingStyle
{
    Q_GADGET
    QML_VALUE_TYPE(ratingStyle)
    Q_PROPERTY(QColor overlayColor MEMBER overlayColor)
    Q_PROPERTY(QColor cardBackgroundColor MEMBER cardBackgroundColor)
    Q_PROPERTY(double cardCornerRadius MEMBER cardCornerRadius)
    Q_PROPERTY(QColor separatorColor MEMBER separatorColor)
    Q_PROPERTY(bool hasSeparators READ hasSeparators)
    Q_PROPERTY(QColor titleColor MEMBER titleColor)
    Q_PROPERTY(QColor subtitleColor MEMBER subtitleColor)
    Q_PROPERTY(QFont titleFont MEMBER titleFont)
    Q_PROPERTY(QFont subtitleFont MEMBER subtitleFont)
    Q_PROPERTY(QColor starFilledColor MEMBER starFilledColor)
    Q_PROPERTY(QColor starOutlineColor MEMBER starOutlineColor)
    Q_PROPERTY(VTRRatingButtonStyle primaryButton MEMBER primaryButton)
    Q_PROPERTY(VTRRatingButtonStyle dismissButton MEMBER dismissButton)
    Q_PROPERTY(bool showsIcon MEMBER showsIcon)
    Q_PROPERTY(bool showsStarsOnReview MEMBER showsStarsOnReview)
    Q_PROPERTY(bool showsCloseButton MEMBER showsCloseButton)
    Q_PROPERTY(QColor closeButtonColor MEMBER closeButtonColor)

public:
    QColor overlayColor;
    QColor cardBackgroundColor;
    double cardCornerRadius = 0;
    QColor separatorColor; // invalid: none
    QColor titleColor;
    QColor subtitleColor;
    QFont titleFont;
    QFont subtitleFont;
    QColor starFilledColor;
    QColor starOutlineColor;
    VTRRatingButtonStyle primaryButton;
    VTRRatingButtonStyle dismissButton;
    bool showsIcon = true;
    bool showsStarsOnReview = false;
    bool showsCloseButton = false;
    QColor closeButtonColor;

    bool hasSeparators() const { return separatorColor.isValid(); }

    // A new style with the default values on each call.
    static VTRRatingStyle defaultStyle();
    // The one star colour of the process (red 1, green 0.75, blue 0).
    static const QColor& defaultStarColor();

    bool operator==(const VTRRatingStyle&) const = default;
};

// The system colours and fonts the cards' defaults are made of, as the phone's light appearance draws them.
namespace VTRSystemLook {
QColor background();
QColor secondaryBackground();
QColor label();
QColor secondaryLabel();
QColor separator();
QColor blue();
QColor green();
QColor yellow();
QFont font(int pixelSize, QFont::Weight weight);
} // namespace VTRSystemLook

// The texts, icon and threshold of the three cards. A rating of `minimumStarsForRedirect` stars or more leads to the
// review card, fewer to the thank-you card. An empty `icon` means the app's own icon. The optional texts leave
// their element out when absent.
struct VTRRatingModel
{
    qint64 minimumStarsForRedirect = 4;
    QUrl icon;
    QString title;
    QString subtitle;
    QString dismissTitle;
    QString reviewTitle;
    std::optional<QString> reviewSubtitle;
    QString reviewPrimaryTitle;
    std::optional<QString> reviewDismissTitle;
    QString thankYouTitle;
    std::optional<QString> thankYouSubtitle;
    std::optional<QString> thankYouDismissTitle;
};

// What the star card needs of the model.
struct VTRRatingViewModel
{
    qint64 minimumStarsForRedirect = 4;
    QUrl icon;
    QString title;
    QString subtitle;
    QString dismissTitle;

    static VTRRatingViewModel from(const VTRRatingModel& model);
};

// How the star card ended.
struct VTRRatingAction
{
    enum class Kind
    {
        showReview,
        showThankYou,
        dismiss
    };
    Kind kind = Kind::dismiss;
    int stars = 0; // 1 to 5 for the two rating kinds

    static VTRRatingAction showReview(int stars) { return {Kind::showReview, stars}; }
    static VTRRatingAction showThankYou(int stars) { return {Kind::showThankYou, stars}; }
    static VTRRatingAction dismiss() { return {Kind::dismiss, 0}; }
    bool operator==(const VTRRatingAction&) const = default;
};

// What the rating flow tells its caller about the star card.
struct VTRRatingOutcome
{
    enum class Kind
    {
        rated,
        dismissed
    };
    Kind kind = Kind::dismissed;
    int stars = 0;
    bool liked = false; // rated only: true on the review path, false on the thank-you path

    static VTRRatingOutcome rated(int stars, bool liked) { return {Kind::rated, stars, liked}; }
    static VTRRatingOutcome dismissed() { return {Kind::dismissed, 0, false}; }
    bool operator==(const VTRRatingOutcome&) const = default;
};
