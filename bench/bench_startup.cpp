// Start-up and memory of the real root against a bare 390 x 844 Qt Quick window. Every measurement is one fresh
// process (this program run with --child=<case>), so nothing is warm that a launch would find cold: the child
// reports the time from its spawn to its first frame and to its first frame with content, and its peak RSS.
//
// Cases: "bare" (a window with one text: its first frame has its content); "app" (the app through AppComposition,
// a fresh install: content is the first frame that shows the onboarding after the loading screen, the fake clock
// skipping the splash's fixed pause); "signed-in" (the session in the keychain, the fake backend of this process
// serving a day of 80 meals: content is the first frame of the Home tab with the meals in its list after the
// loading screen's fade).

#include "AppBenchRig.h"
#include "BenchMain.h"

#include "AppServices.h"
#include "AppWindow.h"
#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "FakeBackendMealRoutes.h"
#include "FoodLogsViewModel.h"
#include "MealListModel.h"
#include "RootNavigation.h"
#include "SignedInShell.h"
#include "StoredKeys.h"

#include "PlatewiseQmlPlugins.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kDayMeals = 80;
// How long one launch may take before it counts as failed. A launch ends at its first frame with content, so the
// ceiling costs nothing when it works; it only has to stay out of reach of a slow one (the sanitized build on a
// busy machine, as under ctest), so only a launch that never gets there reaches it.
constexpr int kLaunchCeilingMs = 180000;
const FakeUser kAlice{"uuid-alice", "auth0|alice", "alice@example.com", "token-alice"};

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// ---- The child: one launch ----

// Whether an item of that name is on screen (itself and every ancestor visible).
bool shows(const QQuickItem* item, const QString& objectName)
{
    if (!item->isVisible()) {
        return false;
    }
    if (item->objectName() == objectName) {
        return true;
    }
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&objectName](const QQuickItem* child) { return shows(child, objectName); });
}

bool shows(QQuickWindow* window, const QString& objectName)
{
    return shows(window->contentItem(), objectName);
}

struct Launch
{
    qint64 spawnedAt = qEnvironmentVariable("BENCH_SPAWNED_AT_NS").toLongLong();
    qint64 firstFrame = -1;
    qint64 firstContent = -1;
    std::function<bool()> hasContent;
    std::function<void()> afterFirstFrame;
    int m_prepared = 0;
    int m_shown = 0;
    int m_contentFrame = 0; // 0 until a prepared frame had the content

    void watch(QQuickWindow* window)
    {
        // Frames are counted as they are prepared (on this thread) and as they reach the screen: the frame with
        // content is the first one prepared while the content was there.
        QObject::connect(
            window, &QQuickWindow::afterAnimating, window,
            [this] {
                ++m_prepared;
                if (m_contentFrame == 0 && hasContent()) {
                    m_contentFrame = m_prepared;
                }
            },
            Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            const qint64 now = monotonicNs() - spawnedAt;
            ++m_shown;
            if (m_shown == 1) {
                firstFrame = now;
                if (afterFirstFrame) {
                    afterFirstFrame();
                }
            }
            if (firstContent < 0 && m_contentFrame != 0 && m_shown >= m_contentFrame) {
                firstContent = now;
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        });
    }

    int report() const
    {
        if (firstContent < 0) {
            std::printf("no content\n");
            return 1;
        }
        std::printf("first_frame_ns=%lld first_content_ns=%lld peak_rss_kb=%ld\n", static_cast<long long>(firstFrame),
                    static_cast<long long>(firstContent), peakRssKb());
        return 0;
    }
};

int runBare(Launch& launch)
{
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
Window {
    width: 390
    height: 844
    visible: true
    color: "white"
    Text { anchors.centerIn: parent; text: "Platewise" }
})");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) {
        return 2;
    }
    launch.hasContent = [] { return true; };
    launch.watch(window);
    QTimer::singleShot(kLaunchCeilingMs, qApp, &QCoreApplication::quit);
    QGuiApplication::exec();
    return launch.report();
}

int runApp(Launch& launch, bool signedIn)
{
    AppBenchRig rig;
    if (signedIn) {
        rig.bundle.set(QStringLiteral("API_URL"), qEnvironmentVariable("BENCH_API_URL"));
        rig.defaults.setValue(QString(SettingsKeys::hasLaunchedBefore), true);
        rig.defaults.setValue(QString(SettingsKeys::onboardingCompleted), true);
        rig.secureStore.set(QString(KeychainKeys::userEmail), QString::fromStdString(kAlice.email));
        rig.secureStore.set(QString(KeychainKeys::userId), QString::fromStdString(kAlice.userId));
        rig.secureStore.set(QString(KeychainKeys::profileURL), QStringLiteral("https://img.example.com/a.png"));
        rig.secureStore.set(QString(KeychainKeys::accessToken), QString::fromStdString(kAlice.accessToken));
        rig.secureStore.set(QString(KeychainKeys::userStoredInDB), QStringLiteral("true"));
    }
    AppComposition& app = rig.build();
    AppWindow::configureAppearance();
    QQmlApplicationEngine engine;
    if (!AppWindow::load(engine, app.services())) {
        return 2;
    }
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    auto* navigation = window ? window->property("navigation").value<RootNavigation*>() : nullptr;
    if (!navigation) {
        return 2;
    }
    // The splash waits a fixed 0.1 s before its age check; that pause is not start-up work.
    launch.afterFirstFrame = [&rig] { rig.clock.advance(std::chrono::milliseconds(100)); };
    // The root's first screen after the loading screen, on screen; signed in, the Home tab with the day's meals in
    // its list once the loading screen has faded out.
    if (signedIn) {
        launch.hasContent = [window, navigation] {
            SignedInShell* shell = navigation->shell();
            return shell && shell->foodLogs()->mealsModel()->rowCount() == kDayMeals &&
                   shows(window, QStringLiteral("mealCard0")) && !shows(window, QStringLiteral("shellLoading"));
        };
    } else {
        launch.hasContent = [window] { return shows(window, QStringLiteral("onboarding")); };
    }
    launch.watch(window);
    QTimer::singleShot(kLaunchCeilingMs, qApp, &QCoreApplication::quit);
    QGuiApplication::exec();
    const int status = launch.report();
    std::fflush(stdout);
    // Vantor stays installed over the rig until the process ends; leave without tearing either down.
    std::_Exit(status);
}

int runChild(const QString& which, int argc, char** argv)
{
    QGuiApplication::setOrganizationName(QStringLiteral("Tessaro"));
    QGuiApplication::setApplicationName(QStringLiteral("platewise-bench"));
    QGuiApplication application(argc, argv);
    Launch launch;
    if (which == u"bare") {
        return runBare(launch);
    }
    return runApp(launch, which == u"signed-in");
}

// ---- The parent: one benchmark iteration per launch ----

struct Measured
{
    double firstFrameMs = 0;
    double firstContentMs = 0;
    double peakRssMb = 0;
};

std::optional<Measured> launchChild(const QString& which, const QString& apiUrl = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BENCH_API_URL"), apiUrl);
    environment.insert(QStringLiteral("BENCH_SPAWNED_AT_NS"), QString::number(monotonicNs()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child=") + which});
    if (!child.waitForFinished(kLaunchCeilingMs + 60000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    Measured measured;
    for (const QByteArray& field : child.readAllStandardOutput().trimmed().split(' ')) {
        const QList<QByteArray> pair = field.split('=');
        if (pair.size() != 2) {
            continue;
        }
        if (pair[0] == "first_frame_ns") {
            measured.firstFrameMs = pair[1].toDouble() / 1e6;
        } else if (pair[0] == "first_content_ns") {
            measured.firstContentMs = pair[1].toDouble() / 1e6;
        } else if (pair[0] == "peak_rss_kb") {
            measured.peakRssMb = pair[1].toDouble() / 1024.0;
        }
    }
    return measured;
}

void measureLaunches(benchmark::State& state, const QString& which, const QString& apiUrl = {})
{
    double frame = 0;
    double content = 0;
    double rss = 0;
    for (auto _ : state) {
        const std::optional<Measured> measured = launchChild(which, apiUrl);
        if (!measured) {
            state.SkipWithError("the launch did not reach its content");
            break;
        }
        state.SetIterationTime(measured->firstContentMs / 1000.0);
        frame += measured->firstFrameMs;
        content += measured->firstContentMs;
        rss = std::max(rss, measured->peakRssMb);
    }
    state.counters["first_frame_ms"] = benchmark::Counter(frame, benchmark::Counter::kAvgIterations);
    state.counters["first_content_ms"] = benchmark::Counter(content, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_mb"] = rss;
}

void BM_Launch_BareWindow(benchmark::State& state)
{
    measureLaunches(state, QStringLiteral("bare"));
}

void BM_Launch_SignedOut(benchmark::State& state)
{
    measureLaunches(state, QStringLiteral("app"));
}

void BM_Launch_SignedIn80Meals(benchmark::State& state)
{
    FakeBackend backend;
    const std::shared_ptr<FakeAccountState> accounts = installAccountRoutes(backend);
    const std::shared_ptr<FakeMealState> meals = installMealRoutes(backend);
    backend.addUser(kAlice);
    accounts->update(kAlice, [](FakeAccountRecord& record) {
        record.profile = {{"user_uuid", kAlice.uuid}, {"fitness_profile_setup", true}, {"streak", 2}};
        record.registered = true;
    });
    meals->update(kAlice, [](FakeMealRecord& record) {
        for (int i = 0; i < kDayMeals; ++i) {
            FakeMeal meal;
            meal.groupId = "group-" + std::to_string(i);
            meal.logDate =
                QDateTime(QDate(2025, 3, 14), QTime(6, 0)).addSecs(i * 600).toString(Qt::ISODate).toStdString();
            for (int f = 0; f < 3; ++f) {
                FakeFood food;
                food.id = 1000 + i * 10 + f;
                food.name = "Food " + std::to_string(f);
                food.calories = 150 + f;
                food.protein = 10.5;
                food.carbohydrates = 20.25;
                food.fats = 5.5;
                food.servingSize = "1 cup";
                food.groupId = meal.groupId;
                food.logDate = meal.logDate;
                meal.foods.push_back(food);
            }
            record.meals.push_back(meal);
        }
    });
    measureLaunches(state, QStringLiteral("signed-in"), backend.peer().baseUrlString());
}

} // namespace

BENCHMARK(BM_Launch_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Launch_SignedOut)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Launch_SignedIn80Meals)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0) {
            return runChild(QString::fromUtf8(argv[i] + 8), argc, argv);
        }
    }
    return BenchMain::run(argc, argv, BenchMain::App::Core);
}
