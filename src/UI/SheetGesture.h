#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// How a sheet follows a vertical drag and where it settles when the drag ends. A sheet rests at one of its detents
// (heights as shares of the screen, smallest first). Dragging down, it follows the finger; dragging up, it grows
// only as far as its tallest detent. On release it closes, stays or moves to the detent the drag points at.
class SheetGesture : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // A drag that ends more than this share of the sheet's height below where it started, unless flicked back up
    // faster than kDismissSpeed, or one flicked down faster than kDismissSpeed while below it, closes the sheet.
    static constexpr double kDismissShare = 0.25;
    static constexpr double kDismissSpeed = 800.0; // points per second

    // How far down the sheet is drawn for a drag that has moved `translation` points (down is positive), when it
    // rests `room` points below its tallest detent: it follows a downward drag and rises at most `room`.
    Q_INVOKABLE static double dragOffset(double translation, double room = 0.0);
    // Whether a drag that ended `translation` points down, moving at `velocity` points per second (down is
    // positive), dismisses a sheet `sheetHeight` points high resting at its smallest detent.
    Q_INVOKABLE static bool dragDismisses(double translation, double velocity, double sheetHeight);
    // The detent a sheet resting at detents[current] settles at after a drag of `translation` points moving at
    // `velocity`, on a screen `screenHeight` points high; -1 closes the sheet. Below the smallest detent the rule of
    // dragDismisses applies; otherwise the nearest detent wins, and a flick moves one detent its way.
    Q_INVOKABLE static int settle(const QVariantList& detents, int current, double translation, double velocity,
                                  double screenHeight);
};
