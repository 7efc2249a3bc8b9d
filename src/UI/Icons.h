#pragma once

#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// The app's own icons, drawn as vector paths instead of image assets. Every shape icon builds its path for the
// rectangle it is given: each point is a fixed fraction of the width (x) and of the height (y), measured from the
// rectangle's own (0, 0) whatever its origin, so a shape stretches with a rectangle that is not square. Shapes carry
// no colour or line width; IconShape (QML) fills or strokes them. Every path uses the non-zero winding rule.
namespace Icons {
Q_NAMESPACE
QML_ELEMENT

enum class Shape
{
    ArrowLeft,
    ArrowDown,
    EmptyMealIcon,
    FireStreakIcon,
    FireIcon,
    CameraIcon,
    PhotosIcon,
    PencilWriteIcon,
    DeleteIcon,
    ShowIcon,
    BurnedCals,
    WeightProfileIcon,
    ActivityProfileIcon,
    GoalProfileIcon,
    GoalWeightProfileIcon,
    WeightChangePerWeekIcon,
    HeightProfileIcon,
    GenderIcon,
    CheckIcon,
    PlusIcon,
    ArrowRight,
    ScaleIcon,
    FatsIcon,
    BreadIcon,
    ChickenIcon,
    CurvedOutline,
    CurvedCheckMark,
    LoseWeightIcon,
    MaintainWeightIcon,
    GainWeightIcon,
    AppleIcon,
    StrongIcon,
    SunIcon,
    StretchIcon,
    FishIcon,
    MealIcon,
    LeafIcon,
    // The edit mark of the health profile card and the macro tiles.
    PencilIcon,
    // Pieces of the composed icons (MailboxIcon.qml, CalendarIcon.qml); they do not stretch like the shapes above.
    MailboxHouse,
    CalendarFrame,
    CalendarDots,
    // The onboarding's permission and referral pages.
    BellIcon,
    FriendsIcon,
};
Q_ENUM_NS(Shape)

// The path of `shape` in `rect` (one of the functions below).
QPainterPath path(Shape shape, const QRectF& rect);

// Shape icons: fractions of the rectangle, origin ignored.
QPainterPath arrowLeft(const QRectF& rect);
QPainterPath arrowDown(const QRectF& rect);
QPainterPath emptyMeal(const QRectF& rect);
QPainterPath fireStreak(const QRectF& rect);
QPainterPath fire(const QRectF& rect);
QPainterPath camera(const QRectF& rect);
QPainterPath photos(const QRectF& rect);
QPainterPath pencilWrite(const QRectF& rect);
QPainterPath deleteBin(const QRectF& rect);
QPainterPath shoe(const QRectF& rect);
QPainterPath burnedCals(const QRectF& rect);
QPainterPath weightProfile(const QRectF& rect);
QPainterPath activityProfile(const QRectF& rect);
QPainterPath goalProfile(const QRectF& rect);
QPainterPath goalWeightProfile(const QRectF& rect);
QPainterPath weightChangePerWeek(const QRectF& rect);
QPainterPath heightProfile(const QRectF& rect);
QPainterPath gender(const QRectF& rect);
QPainterPath check(const QRectF& rect);
QPainterPath plus(const QRectF& rect);

// The pictograms of the onboarding, the macro cards and the navigation rows (PictogramIcons.cpp).
QPainterPath arrowRight(const QRectF& rect);
QPainterPath scale(const QRectF& rect);
QPainterPath fats(const QRectF& rect);
QPainterPath bread(const QRectF& rect);
QPainterPath chicken(const QRectF& rect);
// The pencil of the edit marks: a separate stroke for the ferrule and the outline of the pencil, tip bottom-left.
QPainterPath pencil(const QRectF& rect);
// The eight-lobed seal of the check badge and its check mark.
QPainterPath curvedOutline(const QRectF& rect);
QPainterPath curvedCheckMark(const QRectF& rect);
// The goal gauges, filled: the same dial with its needle pointing left, up or right.
QPainterPath loseWeight(const QRectF& rect);
QPainterPath maintainWeight(const QRectF& rect);
QPainterPath gainWeight(const QRectF& rect);

// The line icons of the answer cards (ChoiceIcons.cpp): the accomplish question's aims and the diets.
QPainterPath apple(const QRectF& rect);
QPainterPath strong(const QRectF& rect);
QPainterPath sun(const QRectF& rect);
QPainterPath stretch(const QRectF& rect);
QPainterPath fish(const QRectF& rect);
QPainterPath meal(const QRectF& rect);
QPainterPath leaf(const QRectF& rect);

// The onboarding's line icons (OnboardingIcons.cpp): a bell with its clapper, and three people side by side.
QPainterPath bell(const QRectF& rect);
QPainterPath friends(const QRectF& rect);

// The house of the "Home" tab icon with its smile cut out: absolute points, 18 wide and 20 high from the top-left
// corner; the rectangle is ignored entirely.
QPainterPath mailboxHouse();

// The "Plan" tab icon, drawn on a 24-unit grid scaled by s = min(width, height) / 24 from the rectangle's top-left
// corner (not centred): the header band with its two ring posts and the body, and separately its three dots.
QPainterPath calendarFrame(const QRectF& rect);
QPainterPath calendarDots(const QRectF& rect);

} // namespace Icons
