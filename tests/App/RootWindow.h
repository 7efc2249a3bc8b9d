#pragma once

// What the walks through the real root window share: the whole app over the fake backend (its account and meal
// routes) that knows one person, and the root window loaded and on screen.

#include "AppRig.h"
#include "AppServices.h"
#include "AppWindow.h"
#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "FakeBackendMealRoutes.h"
#include "QuickDriver.h"
#include "Screenshots.h"
#include "SplashViewModel.h"
#include "WaitCeiling.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The app over fakes, with "API_URL" pointing at a fake backend that knows `person`; the onboarding counts as done,
// so the root window comes up at the login screen.
struct BackendWalkRig : AppRig
{
    FakeBackend backend;
    std::shared_ptr<FakeAccountState> accounts = installAccountRoutes(backend);
    std::shared_ptr<FakeMealState> meals = installMealRoutes(backend);

    explicit BackendWalkRig(const FakeUser& person)
    {
        backend.addUser(person);
        bundle.set(QStringLiteral("API_URL"), backend.peer().baseUrlString());
        defaults.setValue(QStringLiteral("isOnboardingCompleted"), true);
    }

    std::size_t count(const std::string& method, const std::string& path) const
    {
        return backend.peer().requests(method, path).size();
    }
};

// The app's root window loaded into engine and on screen, or null (with the reason logged) when it did not come up.
inline QQuickWindow* showRootWindow(QQmlApplicationEngine& engine, AppComposition& app)
{
    if (!AppWindow::load(engine, app.services())) {
        qWarning("The root window did not load");
        return nullptr;
    }
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window || !QTest::qWaitForWindowExposed(window, WaitCeiling::kMs)) {
        qWarning("The root window was not shown");
        return nullptr;
    }
    return window;
}

// Taps "Log In" on the login screen (waiting for it to come) and completes the hosted login as `person`. False,
// with the reason logged, when there is no login screen or the login cannot complete.
inline bool logInAs(QQuickWindow& window, AppRig& rig, const FakeUser& person)
{
    const QString button = QStringLiteral("logInButton");
    if (!QTest::qWaitFor([&] { return QuickDriver::find(window, button) != nullptr; }, WaitCeiling::kMs)) {
        qWarning("No login screen came");
        return false;
    }
    QuickDriver::click(window, QuickDriver::find(window, button));
    const QString idToken =
        FakeWebLogin::makeIdToken({{QStringLiteral("sub"), QString::fromStdString(person.userId)},
                                   {QStringLiteral("email"), QString::fromStdString(person.email)}});
    if (!rig.webLogin.succeed(idToken, QString::fromStdString(person.accessToken))) {
        qWarning("The hosted login did not complete");
        return false;
    }
    return true;
}

// The root window shown with `person` signed in through the login screen and the Home tab on screen, its loading
// screen gone; null, with the reason logged, when it did not get there.
inline QQuickWindow* showSignedIn(QQmlApplicationEngine& engine, AppRig& rig, const FakeUser& person)
{
    QQuickWindow* window = showRootWindow(engine, rig.app ? *rig.app : rig.build());
    if (!window) {
        return nullptr;
    }
    // The loading screen starts the splash start-up, which waits 0.1 s on the clock before the age check.
    if (!QTest::qWaitFor([&] { return rig.app->services().splash.hasViewAppeared(); }, WaitCeiling::kMs)) {
        qWarning("The loading screen did not start the splash start-up");
        return nullptr;
    }
    rig.clock.advance(std::chrono::milliseconds(100));
    if (!logInAs(*window, rig, person)) {
        return nullptr;
    }
    if (!QTest::qWaitFor(
            [&] {
                return QuickDriver::find(*window, QStringLiteral("homeTab")) &&
                       !QuickDriver::find(*window, QStringLiteral("shellLoading"));
            },
            WaitCeiling::kMs)) {
        qWarning("The Home tab did not come after the login");
        return nullptr;
    }
    return window;
}

// Keeps a picture of the window once what was just changed has been painted: canvas items (the buttons'
// gradients) paint on a later frame than the one that shows them first, so two more frames are swapped before the
// grab. False only when the frames never came or saving failed.
inline bool savePicture(QQuickWindow& window, const QString& name)
{
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    for (int frame = 1; frame <= 2; ++frame) {
        window.update();
        if (!QTest::qWaitFor([&] { return frames.count() >= frame; }, WaitCeiling::kMs)) {
            qWarning("The window swapped no frame");
            return false;
        }
    }
    return saveScreenshot(window.grabWindow(), name);
}
