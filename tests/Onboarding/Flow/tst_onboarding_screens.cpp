#include "CapturingConsole.h"
#include "EngineClock.h"
#include "FakeClock.h"
#include "MemoryKeyValueStore.h"
#include "OnboardingRouter.h"
#include "RecordingHaptics.h"
#include "Screenshots.h"

#include "PlatewiseQmlPlugins.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The onboarding's real QML over a router with fakes, in a phone-sized window. Saves what it shows as PNG files
// when PLATEWISE_SCREENSHOT_DIR names a folder.
struct Screen
{
    Screen()
    {
        router = std::make_unique<OnboardingRouter>(OnboardingRouter::Services{store, clock, haptics, console});
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        EngineClock::attach(*view.engine(), clock);
        QObject::connect(view.engine(), &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& error : list) {
                warnings.append(error.toString());
            }
        });
        view.setInitialProperties({{u"router"_s, QVariant::fromValue(router.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(390, 844);
        view.setColor(Qt::white);
        view.setSource(QUrl(u"qrc:/qt/qml/Platewise/Onboarding/Flow/OnboardingFlowView.qml"_s));
        view.show();
    }

    // Lets the QML animations (real time) settle, then saves the window.
    bool shoot(const QString& name, int settleMs = 400)
    {
        QTest::qWait(settleMs);
        const QImage image = view.grabWindow();
        if (image.isNull()) {
            return false;
        }
        return saveScreenshot(image, name);
    }

    QQuickItem* findText(const QString& text) const { return findText(view.contentItem(), text); }

    static QQuickItem* findText(QQuickItem* item, const QString& text)
    {
        if (item->isVisible() && item->property("text").toString() == text) {
            return item;
        }
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findText(child, text)) {
                return found;
            }
        }
        return nullptr;
    }

    // Clicks the middle of the item that shows `text`.
    bool click(const QString& text)
    {
        QQuickItem* item = findText(text);
        if (!item) {
            return false;
        }
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
        return true;
    }

    MemoryKeyValueStore store;
    FakeClock clock{QDateTime(QDate(2024, 6, 1), QTime(9, 0))};
    RecordingHaptics haptics;
    CapturingConsole console;
    std::unique_ptr<OnboardingRouter> router;
    QQuickView view;
    QStringList warnings;
};

UserOnboarding losingRecord()
{
    UserOnboarding record;
    record.gender = u"male"_s;
    record.activityLevel = u"3-5"_s;
    record.height = OnboardingHeight{5, 10, std::nullopt};
    record.weight = 180;
    record.bornDate = u"March 14, 1989"_s;
    record.goal = u"Lose"_s;
    record.goalWeight = 165;
    record.weightChangePerWeek = 1.0;
    return record;
}

} // namespace

// Loads the onboarding's QML over fixtures, taps through it, and pictures the pages at the moments that matter.
class OnboardingScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calculatingThenPlanReady()
    {
        Screen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        screen.router->setRecord(losingRecord());
        screen.router->setCurrentScreen(22);
        QVERIFY(screen.shoot(u"calculating-0s"_s));
        QVERIFY(screen.findText(u"0%"_s));

        int elapsed = 0;
        for (const auto& [ms, name, percent] :
             {std::tuple{2400, "calculating-2.4s", "20%"}, std::tuple{7200, "calculating-7.2s", "62%"},
              std::tuple{11440, "calculating-11.44s", "100%"}}) {
            screen.clock.advance(std::chrono::milliseconds(ms - elapsed));
            elapsed = ms;
            QVERIFY(screen.shoot(QString::fromLatin1(name)));
            QVERIFY2(screen.findText(QString::fromLatin1(percent)), percent);
        }
        QVERIFY(screen.findText(u"Finalizing results..."_s));

        screen.clock.advance(560ms);
        QCOMPARE(screen.router->currentScreen(), 24);
        QVERIFY(screen.shoot(u"plan-ready"_s, 600));
        QVERIFY(screen.findText(u"You should Lose:"_s));
        QVERIFY(screen.findText(u"12 lbs by August 24"_s));
        QVERIFY(screen.findText(u"2224"_s));
        QVERIFY(screen.findText(u"180g"_s));

        QVERIFY(screen.click(u"Data Sources & Medical Disclaimer"_s));
        QVERIFY(screen.router->planReady()->showSourcesSheet());
        QVERIFY(screen.shoot(u"plan-ready-sources"_s));
        QVERIFY(screen.click(u"Got it"_s));
        QTRY_VERIFY(!screen.router->planReady()->showSourcesSheet());

        QVERIFY(screen.click(u"Next"_s));
        QCOMPARE(screen.store.value(u"isOnboardingCompleted"_s), QVariant(true));
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }

    void standInsMoveTheRouter()
    {
        Screen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        QVERIFY(screen.click(u"Get Started"_s));
        QCOMPARE(screen.router->currentScreen(), 1);
        QVERIFY(screen.click(u"Finish the introduction"_s));
        QTRY_VERIFY(screen.findText(u"Gender question"_s));
        QVERIFY(screen.click(u"Female"_s));
        QCOMPARE(screen.router->currentScreen(), 2);
        QCOMPARE(screen.router->record().gender, u"female"_s);
        QVERIFY(screen.shoot(u"stand-in-activity"_s));

        // The back arrow of the progress line (20 pt in from the left, 5 pt below the status bar): one screen back.
        QTest::mouseClick(&screen.view, Qt::LeftButton, {}, QPoint(20 + 20, 47 + 5 + 20));
        QCOMPARE(screen.router->currentScreen(), 1);

        screen.router->setCurrentScreen(26);
        QVERIFY(screen.findText(u"no screen"_s));
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }
};

QTEST_MAIN(OnboardingScreensTest)
#include "tst_onboarding_screens.moc"
