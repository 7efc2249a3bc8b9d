/*
 * Builds everything a signed-in person's screens run on, then drives two asynchronous sequences
 * over it: the start-up fetch and the refetch on return to the foreground. Both are static
 * coroutines that hold the shell through a QPointer and test it after a wait before touching it
 * again, so the shell may end or be deleted while a request is under way. m_ended is the shared
 * stop flag, read by the sequences, the rating prompt and the notification wrapper alike.
 * appeared() has to come first, as a return to the foreground does nothing before it;
 * finishStartup() is the last step of start-up and creates the tab state.
 */
#include "SignedInShell.h"

#include "AppLifecycle.h"
#include "Clock.h"
#include "Console.h"
#include "FoodLogsViewModel.h"
#include "NotificationCenter.h"
#include "Presenter.h"
#include "RatingPrompt.h"
#include "TabBarModel.h"
#include "UrlOpener.h"
#include "UserInfoViewModel.h"
#include "VTRRatingCards.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>

namespace {

// Passes everything on to the app's notification centre, except that once `closed` is true no reminder is added.
class ClosableNotifications final : public NotificationCenter
{
public:
    // Keeps a reference to the flag, not its value, so a later change in the owner takes effect
    // here without a call. Both the centre and the flag must outlive this object.
    ClosableNotifications(NotificationCenter& center, const bool& closed) : m_center(center), m_closed(closed) {}

    void authorizationStatus(StatusCompletion completion) override { m_center.authorizationStatus(completion); }
    void requestAuthorization(RequestCompletion completion) override { m_center.requestAuthorization(completion); }
    void add(const NotificationRequest& request, AddCompletion completion = {}) override
    {
        if (!m_closed) {
            m_center.add(request, std::move(completion));
        } else if (completion) {
            // The caller still gets its answer, as an error text, and gets it before add()
            // returns. Code waiting on the completion is therefore not left hanging after
            // sign-out.
            completion(QStringLiteral("signed out"));
        }
    }
    // Stays open after sign-out, so reminders already scheduled can still be withdrawn.
    void removePending(const QStringList& identifiers) override { m_center.removePending(identifiers); }
    void pending(PendingCompletion completion) const override { m_center.pending(completion); }

private:
    NotificationCenter& m_center;
    const bool& m_closed;
};

} // namespace

// Turns the app-wide services into the shell's own set and delegates to the constructor below. The
// settings, bundle and presenter are passed by address, so they are never null on this path,
// whereas urlOpener is handed on as it is.
SignedInShell::SignedInShell(const AppServices& app, QObject* parent)
    : SignedInShell(Services{app.apiSession, app.mealStreams, app.cloudStorage, app.defaults, app.appGroup, app.console,
                             app.clock, app.lifecycle, app.haptics, app.notifications, app.widgets,
                             app.productAnalytics, app.steps, app.capture, &app.userSettings, &app.bundle,
                             [cards = app.ratingCards] { RatingPrompt::showRatingPrompt(cards); }, &app.presenter,
                             app.urlOpener},
                    parent)
{}

// The user view model first, then the food log bound to that same instance.
SignedInShell::SignedInShell(const Services& services, QObject* parent)
    : QObject(parent), m_services(services),
      m_notifications(std::make_unique<ClosableNotifications>(services.notifications, m_ended)),
      m_userInfo(std::make_unique<UserInfoViewModel>(
          UserInfoViewModel::Services{services.api, services.defaults, services.appGroup, services.console,
                                      services.clock, *m_notifications, services.widgets, services.analytics})),
      m_foodLogs(std::make_unique<FoodLogsViewModel>(
          FoodLogsViewModel::Services{services.api, services.mealStreams, services.cloudStorage, services.appGroup,
                                      services.console, services.clock, services.haptics, services.widgets,
                                      services.analytics},
          *m_userInfo)),
      m_dashboard(std::make_unique<DashboardModel>(DashboardModel::Services{
          *m_foodLogs, *m_userInfo, services.clock, services.haptics, services.steps, services.lifecycle})),
      m_stepServices(std::make_unique<StepServices>(StepServices::Services{services.steps, services.lifecycle})),
      m_weightServices(std::make_unique<WeightServices>(
          WeightServices::Services{services.clock, services.haptics, services.console})),
      m_profile(std::make_unique<ProfileServices>(ProfileServices::Services{
          services.haptics,
          services.clock,
          services.console,
          services.userSettings,
          &services.api,
          services.bundle,
          [opener = services.urlOpener](const QUrl& url) { return opener && opener->open(url); },
          [](const QString& text) {
              if (QClipboard* clipboard = QGuiApplication::clipboard()) {
                  clipboard->setText(text);
              }
          },
          // The desktop has no per-app notification settings page to open.
          {},
          services.presenter,
          m_stepServices.get(),
          m_weightServices.get()})),
      m_currentDate(services.clock.now())
{
    // With the shell as receiver, both connections end when it is destroyed. Until then end() does
    // not disconnect them, which is why the handlers test m_ended themselves.
    connect(&services.lifecycle, &AppLifecycle::becameActive, this, &SignedInShell::sceneBecameActive);
    connect(m_foodLogs.get(), &FoodLogsViewModel::ratingPromptRequested, this, [this] {
        if (m_services.showRatingPrompt && !m_ended) {
            m_services.showRatingPrompt();
        }
    });
}

// Members go in reverse order of declaration. That takes m_profile before the step and weight
// services whose raw pointers it was given, and the view models before the notification wrapper
// they hold, which in turn goes before the m_ended flag it refers to.
SignedInShell::~SignedInShell() = default;

void SignedInShell::appeared()
{
    // Set before anything else, so that coming on screen again never starts a second fetch.
    if (m_hasFetchedData || m_ended) {
        return;
    }
    m_hasFetchedData = true;
    // The returned task is dropped on purpose: the coroutine runs up to its first wait inside this
    // call and carries on by itself from the event loop.
    runStartupFetch(QPointer<SignedInShell>(this));
}

// One-way: nothing sets the flag back. It cancels no request, but only makes the sequences stop
// once their current wait returns.
void SignedInShell::end()
{
    m_ended = true;
}

// Each step re-checks the shell: after sign-out nothing more is asked for and nothing brought back is used.
QCoro::Task<> SignedInShell::runStartupFetch(QPointer<SignedInShell> shell)
{
    // No check is needed yet, as this part still runs inside appeared(), on a shell that exists
    // and has not ended.
    shell->m_services.console.print(QStringLiteral("[DEBUG] We are fetching initial data"));
    const std::optional<UserInfo> profile = co_await shell->m_userInfo->fetchUserInfo();
    if (!live(shell)) {
        co_return;
    }
    // A failed profile fetch does not stop start-up: the reminders are then synchronised for the
    // UUID the view model already has. The foreground refetch has no such fallback.
    const QString uuid = profile ? profile->user_uuid : shell->m_userInfo->currentUserUUID();
    co_await shell->m_userInfo->resyncMealNotifications(uuid);
    if (!live(shell)) {
        co_return;
    }

    // Both requests go out before either is awaited: tasks start running when they are called.
    QCoro::Task<> meals = shell->m_foodLogs->fetchMeals(shell->m_currentDate);
    QCoro::Task<> weights = shell->m_userInfo->fetchWeightHistory();
    // The shell is not checked between these two waits because the second uses only the local
    // task. Neither result is read here; the waits just hold back the tab view until both requests
    // are done.
    co_await std::move(meals);
    co_await std::move(weights);

    // The tab view comes in on the next turn of the event loop, as every failure above has been reported.
    if (live(shell)) {
        // The shell is the context object of the queued call, so Qt drops the call if the shell is
        // deleted before it is delivered.
        QMetaObject::invokeMethod(shell.data(), &SignedInShell::finishStartup, Qt::QueuedConnection);
    }
}

void SignedInShell::finishStartup()
{
    // Sign-out can fall between the queuing of this call and its delivery, so m_ended is tested
    // again. The m_ready test keeps the tab state from being replaced, since screens may hold a
    // pointer to it.
    if (m_ready || m_ended) {
        return;
    }
    // Must come before readyChanged, which announces both `ready` and `tabs`: a binding woken by
    // the signal reads the two together and has to find the object in place.
    m_tabs = std::make_unique<TabBarModel>(
        TabBarModel::Services{*m_foodLogs, *m_userInfo, m_services.clock, m_services.haptics, m_services.console});
    m_ready = true;
    Q_EMIT readyChanged();
}

void SignedInShell::sceneBecameActive()
{
    // m_hasFetchedData is set when the start-up fetch begins, not when it ends. Coming to the
    // foreground while that fetch is still waiting for the profile therefore starts a refetch
    // beside it.
    if (m_ended || !m_hasFetchedData || m_userInfo->userInfo().has_value()) {
        return;
    }
    // Not serialised: each qualifying return to the foreground starts its own refetch.
    runForegroundRefetch(QPointer<SignedInShell>(this));
}

QCoro::Task<> SignedInShell::runForegroundRefetch(QPointer<SignedInShell> shell)
{
    const std::optional<UserInfo> profile = co_await shell->m_userInfo->fetchUserInfo();
    // Without a profile the sequence gives up, and the next return to the foreground tries again.
    // Once the view model holds a profile, sceneBecameActive() starts no more of these.
    if (!profile || !live(shell)) {
        co_return;
    }
    co_await shell->m_userInfo->resyncMealNotifications(profile->user_uuid);
    if (!live(shell)) {
        co_return;
    }
    // Nothing follows this wait, so no further check is needed. The weight history and m_ready are
    // left alone, as they belong to the start-up sequence.
    co_await shell->m_foodLogs->fetchMeals(shell->m_currentDate);
}
