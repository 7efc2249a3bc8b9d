#pragma once

#include "Formatting.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// When a navigation stack may go back by the edge swipe, for its desktop equivalent (Escape in NavigationStack).
class StackGesture : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Only with more than one screen on the stack.
    Q_INVOKABLE static bool canGoBack(int depth) { return Formatting::canSwipeBack(depth); }
};
