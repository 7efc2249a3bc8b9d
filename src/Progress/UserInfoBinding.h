#pragma once

#include "UserInfoViewModel.h"

#include <QObject>
#include <QPointer>

// Points a screen model's `slot` at `next`, dropping every connection `receiver` had to the view model it held
// before. False when nothing changed; the caller then connects to the new view model and announces the change.
inline bool rebindUserInfo(QPointer<UserInfoViewModel>& slot, UserInfoViewModel* next, QObject* receiver)
{
    if (slot == next) {
        return false;
    }
    if (slot) {
        QObject::disconnect(slot, nullptr, receiver, nullptr);
    }
    slot = next;
    return true;
}
