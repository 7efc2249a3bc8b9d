#pragma once

#include "AppServices.h"
#include "CaptureServices.h"
#include "DashboardModel.h"
#include "FoodLogsViewModel.h"
#include "ProfileServices.h"
#include "StepServices.h"
#include "TabBarModel.h"
#include "UserInfoViewModel.h"
#include "WeightServices.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

// The signed-in part of the app: it owns the person's UserInfoViewModel and FoodLogsViewModel for as long as it
// exists, fetches the profile, reminder times, the day's meals and the weight history once behind the loading
// screen, and then says `ready`, so the tab view replaces the loading screen. While no profile has arrived, each
// return to the foreground fetches the profile again, and after it the reminder times and the day's meals.
//
// The day whose meals it fetches is the day it was created on, for its whole life. The view models live exactly as
// long as the shell: once it has ended (sign-out) a fetch still under way stops at its next step, so nothing it
// brings back is written and no reminder is scheduled for a person who has left.
class UrlOpener;

class SignedInShell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the root navigation while someone is signed in")
    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo CONSTANT)
    Q_PROPERTY(FoodLogsViewModel* foodLogs READ foodLogs CONSTANT)
    // What the add-food screens are built over; null when the app was built without them.
    Q_PROPERTY(CaptureServices* capture READ capture CONSTANT)
    // False while the start-up fetch runs (the loading screen shows), true for the rest of the shell's life.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    // The tab view's state; null until ready, so that its streak baseline is the profile the fetch brought.
    Q_PROPERTY(TabBarModel* tabs READ tabs NOTIFY readyChanged)
    // The home screen's state, kept for the shell's life so the day chosen survives a switch of tabs.
    Q_PROPERTY(DashboardModel* dashboard READ dashboard CONSTANT)
    // What the Plan tab's screens run on besides the two view models.
    Q_PROPERTY(ProfileServices* profile READ profile CONSTANT)
    // What the Plan tab's steps card runs on.
    Q_PROPERTY(StepServices* stepServices READ stepServices CONSTANT)

public:
    // What the shell and its two view models talk to.
    struct Services
    {
        ApiSession& api;
        MealStreamClient& mealStreams;
        CloudStorage& cloudStorage;
        KeyValueStore& defaults;
        KeyValueStore* appGroup; // may be null
        Console& console;
        Clock& clock;
        AppLifecycle& lifecycle;
        Haptics& haptics;
        NotificationCenter& notifications;
        WidgetCenter& widgets;
        ProductAnalyticsClient& analytics;
        StepCountReader& steps;
        CaptureServices* capture = nullptr;
        UserSettings* userSettings = nullptr; // what logout and account deletion end; null in rigs without it
        const AppBundle* bundle = nullptr;    // the Info.plist the settings screen reads; null in rigs without it
        // Shows the rating prompt after a successful meal log (Vantor decides whether it appears); may be empty.
        std::function<void()> showRatingPrompt = {};
        Presenter* presenter = nullptr; // alerts that must outlive the signed-in screens
        UrlOpener* urlOpener = nullptr; // links handed to the system (the feedback mail)
    };

    explicit SignedInShell(const AppServices& services, QObject* parent = nullptr);
    explicit SignedInShell(const Services& services, QObject* parent = nullptr);
    ~SignedInShell() override;

    UserInfoViewModel* userInfo() const { return m_userInfo.get(); }
    FoodLogsViewModel* foodLogs() const { return m_foodLogs.get(); }
    CaptureServices* capture() const { return m_services.capture; }
    bool ready() const { return m_ready; }
    TabBarModel* tabs() const { return m_tabs.get(); }
    DashboardModel* dashboard() const { return m_dashboard.get(); }
    ProfileServices* profile() const { return m_profile.get(); }
    StepServices* stepServices() const { return m_stepServices.get(); }
    const QDateTime& currentDate() const { return m_currentDate; }
    bool hasFetchedData() const { return m_hasFetchedData; }

    // The shell came on screen: starts the start-up fetch the first time, does nothing after that.
    Q_INVOKABLE void appeared();

    // The person signed out: work under way stops at its next step and nothing new starts. The owner then deletes
    // the shell (later, as QML may still be reading it).
    void end();

Q_SIGNALS:
    void readyChanged();

private:
    void sceneBecameActive();
    void finishStartup();

    // Whether a sequence that started while this shell was live may go on.
    static bool live(const QPointer<SignedInShell>& shell) { return shell && !shell->m_ended; }

    static QCoro::Task<> runStartupFetch(QPointer<SignedInShell> shell);
    static QCoro::Task<> runForegroundRefetch(QPointer<SignedInShell> shell);

    Services m_services;
    bool m_ended = false;
    // What the view models schedule reminders through: shut once the shell has ended, as a view model may still be
    // finishing a request until the shell is deleted.
    std::unique_ptr<NotificationCenter> m_notifications;
    // Destroyed in reverse order: the tab view's state before the food log, the food log before the user's data.
    std::unique_ptr<UserInfoViewModel> m_userInfo;
    std::unique_ptr<FoodLogsViewModel> m_foodLogs;
    std::unique_ptr<DashboardModel> m_dashboard;
    std::unique_ptr<TabBarModel> m_tabs;
    // The Progress cards' services before the Plan tab's, which hand them on.
    std::unique_ptr<StepServices> m_stepServices;
    std::unique_ptr<WeightServices> m_weightServices;
    std::unique_ptr<ProfileServices> m_profile;
    QDateTime m_currentDate;
    bool m_hasFetchedData = false;
    bool m_ready = false;
};
