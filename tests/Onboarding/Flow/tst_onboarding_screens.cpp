#include "OnboardingScreen.h"

#include "PlatewiseQmlPlugins.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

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
        QVERIFY(screen.tap(u"getStartedButton"_s));
        QCOMPARE(screen.router->currentScreen(), 1);
        QVERIFY(screen.router->finishCarousel(screen.router->visit()));
        QVERIFY(screen.settleOn(OnboardingPages::Page::Gender));
        QVERIFY(screen.tap(u"card1"_s));
        QVERIFY(screen.tap(u"nextButton"_s));
        QCOMPARE(screen.router->currentScreen(), 2);
        QCOMPARE(screen.router->record().gender, u"female"_s);

        // The back arrow of the progress line (20 pt in from the left, 5 pt below the status bar): one screen back.
        QTest::mouseClick(&screen.view, Qt::LeftButton, {}, QPoint(20 + 20, 47 + 5 + 20));
        QCOMPARE(screen.router->currentScreen(), 1);

        screen.router->setCurrentScreen(26);
        QVERIFY(screen.findText(u"no screen"_s));
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }

    // The profile's height editor embeds the vertical height ruler; here it stands alone, in inches.
    void heightChooserClampsAndCaptions()
    {
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.resize(390, 400);
        view.setColor(Qt::white);
        QQmlComponent component(view.engine());
        component.setData(R"(
            import QtQuick
            import Platewise.Onboarding.Steps
            Item {
                id: editor
                width: 390; height: 400
                property int picked: 400
                ChooseHeightView {
                    x: 140; y: 50; width: 110; height: 300
                    startIndex: 70; value: editor.picked; isMetric: false
                    onMoved: v => editor.picked = v
                }
            })",
                          QUrl(u"qrc:/heightChooser.qml"_s));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // A height past the ruler's end is brought onto it as it comes on screen.
        QCOMPARE(root->property("picked").toInt(), 299);
        auto* item = qobject_cast<QQuickItem*>(root.get());
        item->setParentItem(view.contentItem());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(300);
        QVERIFY(saveScreenshot(view.grabWindow(), u"height-chooser-imperial"_s));
    }
};

QTEST_MAIN(OnboardingScreensTest)
#include "tst_onboarding_screens.moc"
