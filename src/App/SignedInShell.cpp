#include "SignedInShell.h"

#include "AppLifecycle.h"
#include "Clock.h"
#include "Console.h"
#include "FoodLogsViewModel.h"
#include "TabBarModel.h"
#include "UserInfoViewModel.h"

#include <QMetaObject>

namespace {

// QObjects shared with coroutines go through the event loop on release: one may still be emitting when the last
// holder lets go.
template <typename T> std::shared_ptr<T> shareObject(T* object)
{
    return std::shared_ptr<T>(object, [](T* held) { held->deleteLater(); });
}

} // namespace

SignedInShell::SignedInShell(const AppServices& app, QObject* parent)
    : SignedInShell(Services{app.apiSession, app.mealStreams, app.cloudStorage, app.secureStore, app.defaults,
                             app.appGroup, app.console, app.clock, app.lifecycle, app.haptics, app.notifications,
                             app.widgets, app.productAnalytics},
                    parent)
{}

// The user view model first, then the food log bound to that same instance.
SignedInShell::SignedInShell(const Services& services, QObject* parent)
    : QObject(parent), m_services(services),
      m_userInfo(shareObject(new UserInfoViewModel({services.api, services.secureStore, services.defaults,
                                                    services.appGroup, services.console, services.clock,
                                                    services.notifications, services.widgets, services.analytics}))),
      m_foodLogs(shareObject(new FoodLogsViewModel({services.api, services.mealStreams, services.cloudStorage,
                                                    services.appGroup, services.console, services.clock,
                                                    services.haptics, services.widgets, services.analytics},
                                                   *m_userInfo))),
      m_currentDate(services.clock.now())
{
    connect(&services.lifecycle, &AppLifecycle::becameActive, this, &SignedInShell::sceneBecameActive);
}

SignedInShell::~SignedInShell() = default;

void SignedInShell::appeared()
{
    // Set before anything else, so that coming on screen again never starts a second fetch.
    if (m_hasFetchedData) {
        return;
    }
    m_hasFetchedData = true;
    runStartupFetch(QPointer<SignedInShell>(this), m_userInfo, m_foodLogs, m_services.console, m_currentDate);
}

QCoro::Task<> SignedInShell::runStartupFetch(QPointer<SignedInShell> shell, std::shared_ptr<UserInfoViewModel> userInfo,
                                             std::shared_ptr<FoodLogsViewModel> foodLogs, Console& console,
                                             QDateTime date)
{
    console.print(QStringLiteral("[DEBUG] We are fetching initial data"));
    const std::optional<UserInfo> profile = co_await userInfo->fetchUserInfo();
    const QString uuid = profile ? profile->user_uuid : userInfo->currentUserUUID();
    co_await userInfo->resyncMealNotifications(uuid);

    // Both requests go out before either is awaited: tasks start running when they are called.
    QCoro::Task<> meals = foodLogs->fetchMeals(date);
    QCoro::Task<> weights = userInfo->fetchWeightHistory();
    co_await std::move(meals);
    co_await std::move(weights);

    // The tab view comes in on the next turn of the event loop, as every failure above has been reported.
    if (shell) {
        QMetaObject::invokeMethod(shell.data(), &SignedInShell::finishStartup, Qt::QueuedConnection);
    }
}

void SignedInShell::finishStartup()
{
    if (m_ready) {
        return;
    }
    m_tabs =
        new TabBarModel({*m_foodLogs, *m_userInfo, m_services.clock, m_services.haptics, m_services.console}, this);
    m_ready = true;
    Q_EMIT readyChanged();
}

void SignedInShell::sceneBecameActive()
{
    if (!m_hasFetchedData || m_userInfo->userInfo().has_value()) {
        return;
    }
    // Not serialised: each qualifying return to the foreground starts its own refetch.
    runForegroundRefetch(m_userInfo, m_foodLogs, m_currentDate);
}

QCoro::Task<> SignedInShell::runForegroundRefetch(std::shared_ptr<UserInfoViewModel> userInfo,
                                                  std::shared_ptr<FoodLogsViewModel> foodLogs, QDateTime date)
{
    const std::optional<UserInfo> profile = co_await userInfo->fetchUserInfo();
    if (!profile) {
        co_return;
    }
    co_await userInfo->resyncMealNotifications(profile->user_uuid);
    co_await foodLogs->fetchMeals(date);
}
