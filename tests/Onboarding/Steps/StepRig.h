/*
 * Builds a StepContext whose callbacks read and write the rig's own members, so a test can run a
 * model and then inspect what it left behind. The flag `current` ties them together: an accepted
 * move clears it, and after that writes, moves and backs return false. The callbacks capture
 * `this`, so the rig must stay in place and outlive the models that use its context.
 */
#pragma once

// A question page's surroundings without a router: the answers, the screen it would move to, the events and
// haptics it sends. `leave()` ends the page's visit, as moving on does.

#include "CapturingConsole.h"
#include "RecordingHaptics.h"
#include "StepModel.h"

#include <QStringList>

struct StepRig
{
    StepContext context()
    {
        return StepContext{[this] { return current; },
                           [this] { return answers; },
                           [this](const UserOnboarding& record) {
                               if (!current) {
                                   return false;
                               }
                               answers = record;
                               return true;
                           },
                           [this](int steps, int transitionMs) {
                               if (!current) {
                                   return false;
                               }
                               moves.append(steps);
                               lastTransitionMs = transitionMs;
                               current = false;
                               return true;
                           },
                           [this] {
                               // Going back is counted but leaves `current` set, so unlike a move
                               // it can succeed again.
                               backs += current ? 1 : 0;
                               return current;
                           },
                           [this](const QString& name, const QVariantMap& properties) {
                               // Recorded without checking `current`, so an event sent after the
                               // page was left still shows up in a test.
                               events.append(name);
                               lastProperties = properties;
                           },
                           haptics,
                           console,
                           today};
    }

    UserOnboarding answers;
    bool current = true;
    QList<int> moves;
    int lastTransitionMs = 0;
    int backs = 0;
    QStringList events;
    QVariantMap lastProperties;
    RecordingHaptics haptics;
    CapturingConsole console;
    // A fixed day keeps computed ages stable; a test that needs another sets it before calling
    // `context()`.
    QDate today{2024, 6, 1};
};
