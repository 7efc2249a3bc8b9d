/*
 * Computes sheet positions from drag distance and speed, both positive downwards, keeping no state
 * between calls. settle() turns detent shares into points and hands a release below the smallest
 * one to dragDismisses(). Otherwise a fast flick decides before the nearest detent does.
 */
#include "SheetGesture.h"

#include <algorithm>
#include <cmath>

double SheetGesture::dragOffset(double translation, double room)
{
    // With a room of 100, a drag of -150 gives -100; a negative room counts as 0.
    return std::max(translation, -std::max(room, 0.0));
}

bool SheetGesture::dragDismisses(double translation, double velocity, double sheetHeight)
{
    if (translation <= 0) {
        return false;
    }
    if (velocity > kDismissSpeed) {
        return true;
    }
    // A fast flick back up cancels a long drag.
    return translation > sheetHeight * kDismissShare && velocity >= -kDismissSpeed;
}

int SheetGesture::settle(const QVariantList& detents, int current, double translation, double velocity,
                         double screenHeight)
{
    if (detents.isEmpty() || screenHeight <= 0) {
        return -1;
    }
    current = std::clamp(current, 0, static_cast<int>(detents.size()) - 1);
    const auto height = [&](int index) { return detents.at(index).toDouble() * screenHeight; };
    const double released = height(current) - translation;
    if (released < height(0) || (current == 0 && translation > 0)) {
        // Below the smallest detent the sheet either closes or springs back to it.
        const double below = height(0) - released;
        // With detents 0.5 and 0.9 on 1000 points, dragging the taller down 500 ends 100 below the
        // smallest, within the limit of 125, so without a fast downward flick it springs back.
        return dragDismisses(below, velocity, height(0)) ? -1 : 0;
    }
    if (velocity > kDismissSpeed) {
        return std::max(current - 1, 0);
    }
    if (velocity < -kDismissSpeed) {
        return std::min(current + 1, static_cast<int>(detents.size()) - 1);
    }
    int nearest = 0;
    for (int i = 1; i < detents.size(); ++i) {
        // On a tie the lower index stays.
        if (std::abs(height(i) - released) < std::abs(height(nearest) - released)) {
            nearest = i;
        }
    }
    return nearest;
}
