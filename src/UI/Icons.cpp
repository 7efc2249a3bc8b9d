#include "Icons.h"

#include "IconPathBuilder.h"

namespace Icons {

using namespace detail;

QPainterPath arrowLeft(const QRectF& rect)
{
    // The shaft sits at 0.49999 of the height and the head's tip at 0.5, a hair apart on purpose.
    return fractions(rect)
        .move(0.16667, 0.49999)
        .line(0.83333, 0.49999)
        .move(0.375, 0.70833)
        .curve(0.16667, 0.5, 0.375, 0.70833, 0.16667, 0.5549)
        .curve(0.375, 0.29167, 0.16667, 0.4451, 0.375, 0.29167)
        .path();
}

QPainterPath arrowDown(const QRectF& rect)
{
    return fractions(rect)
        .move(0.41071, 0.66071)
        .line(0.5, 0.75)
        .move(0.5, 0.75)
        .line(0.58929, 0.66071)
        .move(0.5, 0.75)
        .line(0.5, 0.25)
        .path();
}

QPainterPath emptyMeal(const QRectF& rect)
{
    return grid(rect)
        // the bowl: a flat rim and a round belly
        .move(2, 13)
        .line(22, 13)
        .curve(12, 22, 22, 18, 17.5, 22)
        .curve(2, 13, 6.5, 22, 2, 18)
        .close()
        // the heap of food above the rim
        .move(5, 13)
        .curve(12, 7, 5, 9.5, 8, 7)
        .curve(19, 13, 16, 7, 19, 9.5)
        // two chopsticks stuck into the heap
        .move(14, 7.3)
        .line(19, 2)
        .move(16.6, 8.4)
        .line(22, 4)
        .path();
}

QPainterPath fireStreak(const QRectF& rect)
{
    return fractions(rect)
        .move(0.5, 0.99483)
        .curve(0.9878, 0.57817, 0.76941, 0.99483, 0.9878, 0.80829)
        .curve(0.7439, 0.10077, 0.9878, 0.42394, 0.88971, 0.21911)
        .line(0.62195, 0.23954)
        .line(0.40854, 0.00517)
        .curve(0.0122, 0.57817, 0.19512, 0.13537, 0.0122, 0.37475)
        .curve(0.5, 0.99483, 0.0122, 0.80829, 0.23059, 0.99483)
        .close()
        .path();
}

QPainterPath fire(const QRectF& rect)
{
    return grid(rect)
        // outer flame
        .move(12, 21.5)
        .curve(19.464, 14.5, 15.9, 21.5, 19.464, 18.7)
        .curve(12, 2.5, 19.464, 9.5, 15, 6)
        .curve(4.536, 14.5, 9, 6, 4.536, 9.5)
        .curve(12, 21.5, 4.536, 18.7, 8.1, 21.5)
        .close()
        // inner flame, standing on the same base
        .move(12, 21.5)
        .curve(15.5, 17.8, 14.2, 21.5, 15.5, 19.8)
        .curve(12, 11.5, 15.5, 15.2, 13.5, 13.5)
        .curve(8.5, 17.8, 10.5, 13.5, 8.5, 15.2)
        .curve(12, 21.5, 8.5, 19.8, 9.8, 21.5)
        .close()
        .path();
}

QPainterPath camera(const QRectF& rect)
{
    // Rings are pairs of outlines turning opposite ways, so the non-zero fill leaves their insides empty.
    QPainterPath body = grid(rect)
                            .roundedRect(1.25, 2.25, 22.75, 21.75, 5.5)
                            .roundedRect(2.75, 3.75, 21.25, 20.25, 4, Turn::CounterClockwise)
                            .circle(12, 13.5, 5.5)
                            .circle(12, 13.5, 4, Turn::CounterClockwise)
                            .path();
    // The small dot above the lens is the one ellipse command of the family.
    body.addPath(fractions(rect).ellipse(0.45833, 0.20833, 0.54166, 0.29166).path());
    body.setFillRule(Qt::WindingFill);
    return body;
}

QPainterPath photos(const QRectF& rect)
{
    return grid(rect)
        .roundedRect(2, 2, 22, 22, 5)
        // the sun
        .circle(8.5, 8.5, 2)
        // the hill line
        .move(2, 16)
        .curve(22, 16, 7, 10, 15, 10)
        .path();
}

QPainterPath pencilWrite(const QRectF& rect)
{
    return grid(rect)
        // the rounded square, open at its top-right corner where the pencil crosses it
        .move(12, 3)
        .line(7, 3)
        .curve(3, 7, 4.791, 3, 3, 4.791)
        .line(3, 17)
        .curve(7, 21, 3, 19.209, 4.791, 21)
        .line(17, 21)
        .curve(21, 17, 19.209, 21, 21, 19.209)
        .line(21, 12)
        // the pencil at 45 degrees, its tip writing inside the square
        .move(8, 16)
        .line(9.5, 12.5)
        .line(17.5, 4.5)
        .curve(19.5, 4.5, 18.052, 3.948, 18.948, 3.948)
        .curve(19.5, 6.5, 20.052, 5.052, 20.052, 5.948)
        .line(11.5, 14.5)
        .close()
        // the band below the eraser
        .move(15.5, 6.5)
        .line(17.5, 8.5)
        .path();
}

QPainterPath deleteBin(const QRectF& rect)
{
    return grid(rect)
        // lid
        .move(3, 6)
        .line(21, 6)
        // handle on the lid
        .move(9, 6)
        .line(9, 4)
        .curve(11, 2, 9, 2.895, 9.895, 2)
        .line(13, 2)
        .curve(15, 4, 14.105, 2, 15, 2.895)
        .line(15, 6)
        // tapered bin
        .move(5, 6)
        .line(6.2, 20.2)
        .curve(8.2, 22, 6.3, 21.2, 7.2, 22)
        .line(15.8, 22)
        .curve(17.8, 20.2, 16.8, 22, 17.7, 21.2)
        .line(19, 6)
        // two slots
        .move(10, 10.5)
        .line(10, 17.5)
        .move(14, 10.5)
        .line(14, 17.5)
        .path();
}

QPainterPath shoe(const QRectF& rect)
{
    return grid(rect)
        // a running shoe seen from the side, toe to the right
        .move(4, 18)
        .line(20, 18)
        .curve(22, 16, 21.105, 18, 22, 17.105)
        .curve(19, 12.9, 22, 14.3, 20.8, 13.4)
        .line(14.5, 11.5)
        .line(11.5, 6)
        .line(8.5, 6)
        .curve(4.5, 8.5, 8, 7.6, 6.3, 8.5)
        .line(3.5, 8.5)
        .curve(2, 10, 2.672, 8.5, 2, 9.172)
        .line(2, 16)
        .curve(4, 18, 2, 17.105, 2.895, 18)
        .close()
        // the sole's upper edge
        .move(2, 15)
        .line(21.7, 15)
        // laces
        .move(12.9, 8.6)
        .line(10.9, 9.6)
        .move(14, 10.6)
        .line(12, 11.6)
        .path();
}

QPainterPath burnedCals(const QRectF& rect)
{
    return grid(rect)
        .roundedRect(2.5, 2.5, 21.5, 21.5, 6)
        // the dial: the upper half of a circle of radius 5 around (12, 14)
        .move(7, 14)
        .curve(12, 9, 7, 11.23858, 9.76142, 9)
        .curve(17, 14, 14.23858, 9, 17, 11.23858)
        // the needle
        .move(12.7072, 12.293)
        .line(11.293, 13.7072)
        .path();
}

QPainterPath weightProfile(const QRectF& rect)
{
    return grid(rect)
        // the pan
        .move(4, 2)
        .line(20, 2)
        .curve(15, 7, 20, 4.761, 17.761, 7)
        .line(9, 7)
        .curve(4, 2, 6.239, 7, 4, 4.761)
        .close()
        // its stem
        .move(12, 7)
        .line(12, 9)
        // the body with the dial and its needle
        .roundedRect(4, 9, 20, 22, 3)
        .circle(12, 15.5, 3.5)
        .move(12, 15.5)
        .line(13.75, 13.75)
        .path();
}

QPainterPath activityProfile(const QRectF& rect)
{
    return grid(rect).roundedRect(3, 3, 21, 21, 4).move(7, 15).line(10, 11).line(13, 14).line(17, 9).path();
}

QPainterPath goalProfile(const QRectF& rect)
{
    return grid(rect)
        // the target's rings
        .circle(12, 12, 10)
        .circle(12, 12, 6)
        // the arrow: its shaft, its head in the centre and its fletching up to the right
        .move(12, 12)
        .line(18, 6)
        .move(12, 9)
        .line(12, 12)
        .line(15, 12)
        .move(18, 3)
        .line(18, 6)
        .line(21, 6)
        .path();
}

QPainterPath goalWeightProfile(const QRectF& rect)
{
    return grid(rect)
        // a dumbbell whose bar runs from the lower left to the upper right
        .move(7.5, 16.5)
        .line(16.5, 7.5)
        // upper-right weight plate and its end cap
        .move(13, 4)
        .line(15, 2)
        .line(22, 9)
        .line(20, 11)
        .close()
        .move(16.5, 3.5)
        .line(18, 2)
        .line(22, 6)
        .line(20.5, 7.5)
        // lower-left weight plate and its end cap
        .move(11, 20)
        .line(9, 22)
        .line(2, 15)
        .line(4, 13)
        .close()
        .move(7.5, 20.5)
        .line(6, 22)
        .line(2, 18)
        .line(3.5, 16.5)
        .path();
}

QPainterPath weightChangePerWeek(const QRectF& rect)
{
    return grid(rect)
        // the solid quarter of the rim, from twelve to three
        .move(12, 2)
        .curve(22, 12, 17.52285, 2, 22, 6.47715)
        // the dotted rest of the rim: eight short pieces of it, which show as dots with round ends
        .move(20.829, 16.695)
        .line(20.48, 17.299)
        .move(17.299, 20.48)
        .line(16.695, 20.829)
        .move(12.349, 21.994)
        .line(11.651, 21.994)
        .move(7.305, 20.829)
        .line(6.701, 20.48)
        .move(3.52, 17.299)
        .line(3.171, 16.695)
        .move(2.006, 12.349)
        .line(2.006, 11.651)
        .move(3.171, 7.305)
        .line(3.52, 6.701)
        .move(6.701, 3.52)
        .line(7.305, 3.171)
        // hands at twelve and three
        .move(12, 6)
        .line(12, 12)
        .line(16, 12)
        .path();
}

QPainterPath heightProfile(const QRectF& rect)
{
    return grid(rect)
        // the reel and its hub
        .circle(9, 12, 7)
        .circle(9, 12, 2)
        // the tape pulled out along the bottom, with two scale marks
        .move(15.32456, 15)
        .line(22, 15)
        .line(22, 19)
        .line(9, 19)
        .move(17.5, 15)
        .line(17.5, 17)
        .move(20, 15)
        .line(20, 17)
        .path();
}

QPainterPath gender(const QRectF& rect)
{
    return grid(rect)
        .circle(11.5, 12.5, 5.5)
        // the arrow to the upper right
        .move(15.38909, 8.61091)
        .line(22, 2)
        .move(17.5, 2)
        .line(22, 2)
        .line(22, 6.5)
        // the cross below
        .move(11.5, 18)
        .line(11.5, 22)
        .move(9, 20)
        .line(14, 20)
        .path();
}

QPainterPath check(const QRectF& rect)
{
    return fractions(rect).move(0.07143, 0.49495).line(0.33516, 0.81818).line(0.92857, 0.09091).path();
}

QPainterPath plus(const QRectF& rect)
{
    return fractions(rect).move(0.5, 0.125).line(0.5, 0.875).move(0.875, 0.5).line(0.125, 0.5).path();
}

QPainterPath path(Shape shape, const QRectF& rect)
{
    switch (shape) {
    case Shape::ArrowLeft:
        return arrowLeft(rect);
    case Shape::ArrowDown:
        return arrowDown(rect);
    case Shape::EmptyMealIcon:
        return emptyMeal(rect);
    case Shape::FireStreakIcon:
        return fireStreak(rect);
    case Shape::FireIcon:
        return fire(rect);
    case Shape::CameraIcon:
        return camera(rect);
    case Shape::PhotosIcon:
        return photos(rect);
    case Shape::PencilWriteIcon:
        return pencilWrite(rect);
    case Shape::DeleteIcon:
        return deleteBin(rect);
    case Shape::ShowIcon:
        return shoe(rect);
    case Shape::BurnedCals:
        return burnedCals(rect);
    case Shape::WeightProfileIcon:
        return weightProfile(rect);
    case Shape::ActivityProfileIcon:
        return activityProfile(rect);
    case Shape::GoalProfileIcon:
        return goalProfile(rect);
    case Shape::GoalWeightProfileIcon:
        return goalWeightProfile(rect);
    case Shape::WeightChangePerWeekIcon:
        return weightChangePerWeek(rect);
    case Shape::HeightProfileIcon:
        return heightProfile(rect);
    case Shape::GenderIcon:
        return gender(rect);
    case Shape::CheckIcon:
        return check(rect);
    case Shape::PlusIcon:
        return plus(rect);
    case Shape::ArrowRight:
        return arrowRight(rect);
    case Shape::ScaleIcon:
        return scale(rect);
    case Shape::FatsIcon:
        return fats(rect);
    case Shape::BreadIcon:
        return bread(rect);
    case Shape::ChickenIcon:
        return chicken(rect);
    case Shape::PencilIcon:
        return pencil(rect);
    case Shape::CurvedOutline:
        return curvedOutline(rect);
    case Shape::CurvedCheckMark:
        return curvedCheckMark(rect);
    case Shape::LoseWeightIcon:
        return loseWeight(rect);
    case Shape::MaintainWeightIcon:
        return maintainWeight(rect);
    case Shape::GainWeightIcon:
        return gainWeight(rect);
    case Shape::AppleIcon:
        return apple(rect);
    case Shape::StrongIcon:
        return strong(rect);
    case Shape::SunIcon:
        return sun(rect);
    case Shape::StretchIcon:
        return stretch(rect);
    case Shape::FishIcon:
        return fish(rect);
    case Shape::MealIcon:
        return meal(rect);
    case Shape::LeafIcon:
        return leaf(rect);
    case Shape::MailboxHouse:
        return mailboxHouse();
    case Shape::CalendarFrame:
        return calendarFrame(rect);
    case Shape::CalendarDots:
        return calendarDots(rect);
    case Shape::BellIcon:
        return bell(rect);
    case Shape::FriendsIcon:
        return friends(rect);
    }
    return {};
}

} // namespace Icons
