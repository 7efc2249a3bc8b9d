#pragma once

#include "Presenter.h"

#include <QtQml/qqml.h>

// Makes the platform layer's alert queue known to QML under its own name, so that the alert overlay's bindings are
// typed; the queue itself is created in main() and reached through RootNavigation.
struct QueuedPresenterForeign
{
    Q_GADGET
    QML_FOREIGN(QueuedPresenter)
    QML_NAMED_ELEMENT(QueuedPresenter)
    QML_UNCREATABLE("Created once at start-up")
};
