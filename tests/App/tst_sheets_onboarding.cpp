// The onboarding's sheets on the real root window, closed with Escape and with a finger drawn down their top edge
// (SheetWalk.h): the reminder times page's time sheet and the plan-ready page's sources sheet. Pictures go to
// $PLATEWISE_SCREENSHOT_DIR when set.

#include "AppRig.h"
#include "OnboardingRouter.h"
#include "OnboardingScreens.h"
#include "PlanReadyModel.h"
#include "ReminderTimesStepModel.h"
#include "RootNavigation.h"
#include "SheetWalk.h"

#include "PlatewiseQmlPlugins.h"

#include <QQmlApplicationEngine>
#include <QRegularExpression>

#include <map>

using QuickDriver::click;
using QuickDriver::find;
using SheetWalk::Presentation;
using namespace Qt::StringLiterals;

class TestSheetsOnboarding : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;

    OnboardingRouter& router() const
    {
        return *m_window->property("navigation").value<RootNavigation*>()->onboardingRouter();
    }

    // The onboarding moved to the page, unless it is on show already; `shown` names something the page shows.
    void showPage(OnboardingPages::Page page, const QString& shown)
    {
        if (router().page() != page) {
            int screen = OnboardingPages::kFirstScreen;
            while (OnboardingPages::entryFor(screen, true).page != page) {
                ++screen;
            }
            router().setCurrentScreen(screen);
        }
        QTRY_VERIFY_WITH_TIMEOUT(find(*m_window, shown), WaitCeiling::kMs);
    }

    std::map<QString, Presentation> presentations()
    {
        std::map<QString, Presentation> all;
        all[u"reminder times page's time sheet"_s] = {
            .popup = u"timeSheet"_s,
            .open =
                [this] {
                    showPage(OnboardingPages::Page::ReminderTimes, u"time1"_s);
                    click(*m_window, find(*m_window, u"time1"_s));
                },
            .flag =
                [this](QObject*) {
                    auto* step = qobject_cast<ReminderTimesStepModel*>(router().step());
                    return !step || step->sheetOpen();
                }};
        all[u"plan-ready page's sources sheet"_s] = {
            .open =
                [this] {
                    showPage(OnboardingPages::Page::PlanReady, u"sourcesFooterLink"_s);
                    click(*m_window, find(*m_window, u"sourcesFooterLink"_s));
                },
            .flag = [this](QObject*) { return !router().planReady() || router().planReady()->showSourcesSheet(); }};
        return all;
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppWindow::configureAppearance();
        m_rig = std::make_unique<AppRig>();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = showRootWindow(*m_engine, m_rig->build());
        QVERIFY(m_window);
        // The loading screen's start-up waits 0.1 s before the onboarding shows.
        m_rig->clock.advance(std::chrono::milliseconds(100));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->property("navigation").value<RootNavigation*>()->onboardingRouter(),
                                 WaitCeiling::kMs);
    }

    void init() { QTest::failOnWarning(QRegularExpression(u".*qml.*"_s)); }

    void cleanupTestCase()
    {
        m_engine.reset();
        m_rig.reset();
    }

    void closesEveryWay_data() { SheetWalk::addRows(presentations()); }

    void closesEveryWay()
    {
        QFETCH(QString, name);
        // A stray press beneath would move the onboarding on or change the page's answer.
        SheetWalk::check(
            *m_window, presentations().at(name), [&] { QVERIFY(savePicture(*m_window, SheetWalk::pictureName(name))); },
            [this] { return u"screen %1 page %2"_s.arg(router().currentScreen()).arg(int(router().page())); });
        // Closing keeps the onboarding where it was.
        QVERIFY(!m_rig->defaults.value(u"isOnboardingCompleted"_s).toBool());
    }
};

QTEST_MAIN(TestSheetsOnboarding)
#include "tst_sheets_onboarding.moc"
