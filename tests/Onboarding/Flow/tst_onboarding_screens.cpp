#include "OnboardingScreen.h"
#include "WaitCeiling.h"
#include "WheelDrag.h"

#include "PlatewiseQmlPlugins.h"
#include "ReferralCodeStepModel.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cmath>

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

// How the carousel's page dots stand out in the window's picture from what lies just beside them: the lightness gap
// of the current dot and the smallest gap among the others (0 for none, 1 for black on white).
struct DotContrast
{
    double current = 0;
    double others = 0;
};

DotContrast dotContrast(Screen& screen)
{
    QQuickItem* dots = screen.find(u"pageDots"_s);
    auto* row = dots ? dots->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!row) {
        return {};
    }
    const QImage picture = screen.view.grabWindow();
    const auto lightness = [&picture](QPointF at) { return QColor(picture.pixel(at.toPoint())).lightnessF(); };
    const double backdrop = lightness(dots->mapToScene(QPointF(-12, dots->height() / 2)));
    const int current = dots->property("currentIndex").toInt();
    DotContrast contrast{0, 1};
    for (QQuickItem* dot : row->childItems()) {
        if (dot->width() <= 0) {
            continue; // the Repeater
        }
        const double gap =
            std::abs(lightness(dot->mapToScene(QPointF(dot->width() / 2, dot->height() / 2))) - backdrop);
        if (dot->property("index").toInt() == current) {
            contrast.current = gap;
        } else {
            contrast.others = std::min(contrast.others, gap);
        }
    }
    return contrast;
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
        QTRY_VERIFY_WITH_TIMEOUT(!screen.router->planReady()->showSourcesSheet(), WaitCeiling::kMs);

        QVERIFY(screen.click(u"Next"_s));
        QCOMPARE(screen.store.value(u"isOnboardingCompleted"_s), QVariant(true));
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }

    // The intro's demonstration at its key moments: scanning, the narrowed badge, the tick, the three labels.
    void introDemonstration()
    {
        Screen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        QVERIFY(screen.settleOn(OnboardingPages::Page::Intro));
        QTRY_VERIFY_WITH_TIMEOUT(screen.haptics.calls().isEmpty() && screen.router->intro()->animationOffset() < 0,
                                 WaitCeiling::kMs);
        QVERIFY(screen.find(u"scanningText"_s));
        QVERIFY(screen.shoot(u"intro-0.8s"_s, 800));

        screen.clock.advance(3000ms);
        QVERIFY(!screen.find(u"scanningText"_s));
        QVERIFY(screen.shoot(u"intro-3.0s"_s, 600));
        screen.clock.advance(500ms);
        QVERIFY(screen.find(u"scanTick"_s));
        QVERIFY(screen.shoot(u"intro-3.5s"_s, 1600));
        screen.clock.advance(2800ms);
        QVERIFY(screen.shoot(u"intro-6.3s"_s, 700));
        // The labels fade in on the wall clock.
        QTRY_COMPARE_WITH_TIMEOUT(screen.find(u"quinoaLabel"_s)->opacity(), 1.0, WaitCeiling::kMs);
        QTRY_COMPARE_WITH_TIMEOUT(screen.find(u"kaleLabel"_s)->opacity(), 1.0, WaitCeiling::kMs);
        QVERIFY(screen.tap(u"getStartedButton"_s));
        QCOMPARE(screen.router->page(), OnboardingPages::Page::Carousel);
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }

    // The video introduction over the app's own clips: the first page's caption after 2.7 s of playback, and the
    // last page's gradient and white caption after 2 s. On each the page dots stand out from what is behind them:
    // the current one clearly, the others faintly.
    void videoIntroduction()
    {
        QStandardPaths::setTestModeEnabled(true);
        Screen screen(&BundledMedia::locate);
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        screen.router->setCurrentScreen(1);
        QVERIFY(screen.settleOn(OnboardingPages::Page::Carousel));
        VideoCarouselModel* carousel = screen.router->carousel();
        QVERIFY(carousel->page(0)->hasPlayer());
        QVERIFY(carousel->musicPlaying());
        QVERIFY(screen.shoot(u"carousel-page1-start"_s, 500));
        QTRY_VERIFY_WITH_TIMEOUT(carousel->page(0)->showText(), WaitCeiling::kMs);
        QVERIFY(screen.shoot(u"carousel-page1-caption"_s, 300));
        const auto checkDots = [&screen](const char* page) {
            const DotContrast contrast = dotContrast(screen);
            QVERIFY2(contrast.current >= 0.6 && contrast.others >= 0.25,
                     qPrintable(u"%1: the current dot stands out by %2, the others by %3"_s.arg(QLatin1StringView(page))
                                    .arg(contrast.current)
                                    .arg(contrast.others)));
        };
        checkDots("the first page");
        if (QTest::currentTestFailed()) {
            return;
        }

        QVERIFY(carousel->continueTapped());
        QVERIFY(carousel->continueTapped());
        QVERIFY(!carousel->page(0)->showText());
        QTRY_VERIFY_WITH_TIMEOUT(carousel->page(2)->showText(), WaitCeiling::kMs);
        QVERIFY(screen.shoot(u"carousel-page3-start"_s, 300));
        QTRY_VERIFY_WITH_TIMEOUT(carousel->page(2)->showGradientNow(), WaitCeiling::kMs);
        QVERIFY(screen.shoot(u"carousel-page3-gradient"_s, 300));
        checkDots("the last page's gradient");
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(!screen.console.lines().join(u'\n').contains(u"not found"_s));
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }

    void notificationAndReferralPages()
    {
        Screen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        screen.router->setCurrentScreen(17);
        QVERIFY(screen.settleOn(OnboardingPages::Page::Notifications));
        QVERIFY(screen.shoot(u"notifications"_s));
        QVERIFY(screen.tap(u"nextButton"_s)); // grey for two seconds
        QCOMPARE(screen.router->currentScreen(), 17);
        screen.notifications.setAnswer(false);
        screen.clock.advance(2s);
        QCOMPARE(screen.notifications.calls(), QStringList{u"request"_s});
        QVERIFY(screen.tap(u"nextButton"_s));
        QVERIFY(screen.settleOn(OnboardingPages::Page::ReferralCode));

        QVERIFY(screen.tap(u"referralField"_s));
        for (const char key : QByteArrayLiteral(" Friend7")) {
            QTest::keyClick(&screen.view, key);
        }
        QCOMPARE(qobject_cast<ReferralCodeStepModel*>(screen.router->step())->referralCode(), u" Friend7"_s);
        QVERIFY(screen.shoot(u"referral-code"_s));
        QVERIFY(screen.tap(u"nextButton"_s)); // grey for two seconds
        QVERIFY(!screen.store.contains(u"referralCode"_s));
        screen.clock.advance(2s);
        QVERIFY(screen.tap(u"nextButton"_s));
        QCOMPARE(screen.store.value(u"referralCode"_s), QVariant(u" Friend7"_s));
        QCOMPARE(screen.router->page(), OnboardingPages::Page::AppleHealth);
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }

    void pagesMoveTheRouter()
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

    // The information pages at the moments that matter: before and while their curves and bars come in, once
    // "Next" has unlocked, both long-term variants, and the commitment button at rest, breathing and held.
    void informationPagesAtTheirMoments()
    {
        Screen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        UserOnboarding gaining = losingRecord();
        gaining.goal = u"Gain"_s;
        screen.router->setRecord(losingRecord());
        const auto showAndPicture = [&screen](int index, const QString& name) {
            screen.router->setCurrentScreen(index);
            if (!screen.shoot(name + u"-built"_s, 100)) {
                return false;
            }
            screen.clock.advance(0ms);
            if (!screen.shoot(name + u"-coming-in"_s, 700)) {
                return false;
            }
            screen.clock.advance(2s);
            return screen.shoot(name + u"-unlocked"_s, 1800);
        };
        QVERIFY(showAndPicture(4, u"crush-goal"_s));
        QVERIFY(screen.findText(u"You Have a Great Potential to Crush Your Goal"_s));
        QVERIFY(screen.findText(u"Day 20"_s));
        QVERIFY(screen.find(u"nextButton"_s)->property("isDisabled").toBool() == false);
        QVERIFY(showAndPicture(11, u"results"_s));
        QVERIFY(screen.findText(u"Lose twice as much weight with Platewise"_s));
        // The bars grow on the wall clock.
        QTRY_COMPARE_WITH_TIMEOUT(screen.find(u"WithBar"_s)->height(), 216.0, WaitCeiling::kMs);
        QTRY_COMPARE_WITH_TIMEOUT(screen.find(u"WithoutBar"_s)->height(), 115.0, WaitCeiling::kMs);
        QVERIFY(showAndPicture(13, u"long-term-lose"_s));
        QVERIFY(screen.find(u"loseCard"_s));
        QVERIFY(showAndPicture(20, u"health-access"_s));
        QVERIFY(showAndPicture(21, u"thank-you"_s));
        QVERIFY(screen.findText(u"Thank you for trusting us"_s));

        screen.router->setRecord(gaining);
        QVERIFY(showAndPicture(11, u"results-gain"_s));
        QVERIFY(screen.findText(u"Gain twice as much weight with Platewise"_s));
        QVERIFY(showAndPicture(13, u"long-term-gain"_s));
        QVERIFY(screen.find(u"gainCard"_s));
        QVERIFY(showAndPicture(4, u"crush-goal-gain"_s));

        // The commitment page: at rest, small after 2 s, then held until the circle covers the screen.
        screen.router->setCurrentScreen(25);
        QVERIFY(screen.shoot(u"tap-and-hold-rest"_s, 300));
        screen.clock.advance(2s);
        QVERIFY(screen.shoot(u"tap-and-hold-small"_s, 2200));
        const QPoint centre(390 / 2, 844 / 2);
        QTest::mousePress(&screen.view, Qt::LeftButton, {}, centre);
        screen.clock.advance(0ms);
        QVERIFY(screen.shoot(u"tap-and-hold-step1"_s, 1100));
        screen.clock.advance(1s);
        QVERIFY(screen.shoot(u"tap-and-hold-step2"_s, 900));
        screen.clock.advance(1700ms);
        QVERIFY(screen.shoot(u"tap-and-hold-covered"_s, 700));
        QCOMPARE(screen.router->currentScreen(), 25);
        QTest::mouseRelease(&screen.view, Qt::LeftButton, {}, centre);
        QVERIFY(screen.shoot(u"tap-and-hold-released"_s, 700));
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }

    // The profile's height editor embeds the vertical height ruler; here it stands alone, in inches.
    // The birth-date wheels turned by a finger: whenever a turn leaves a day or month that the new month or year
    // does not have, the model's clamped date is what is stored and what the wheels show, never the row 0 that
    // Qt's Tumbler jumps to when its rows shrink.
    void ageWheelsKeepTheClampedDate()
    {
        Screen screen; // today is June 1, 2024
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        screen.router->setCurrentScreen(5);
        QVERIFY(screen.settleOn(OnboardingPages::Page::Age));
        QQuickItem* month = screen.find(u"monthWheel"_s);
        QQuickItem* day = screen.find(u"dayWheel"_s);
        QQuickItem* year = screen.find(u"yearWheel"_s);
        QVERIFY(month && day && year);
        QObject* model = screen.currentPage()->property("model").value<QObject*>();
        QVERIFY(model);

        const auto shows = [&](const QString& bornDate) {
            const QString stored = model->property("bornDate").toString();
            if (stored != bornDate) {
                qWarning("the page holds %s, not %s", qPrintable(stored), qPrintable(bornDate));
                return false;
            }
            // The wheels show the model's date.
            const int monthRow = model->property("month").toInt() - 1;
            const int dayRow = model->property("day").toInt() - 1;
            const int yearRow = model->property("year").toInt() - 1900;
            return QTest::qWaitFor(
                [&] {
                    return month->property("currentIndex").toInt() == monthRow &&
                           day->property("currentIndex").toInt() == dayRow &&
                           year->property("currentIndex").toInt() == yearRow;
                },
                WaitCeiling::kMs);
        };

        QVERIFY(shows(u"January 1, 2005"_s));
        QVERIFY(WheelDrag::turnBy(screen.view, day, 6));
        QVERIFY(shows(u"January 7, 2005"_s));
        // The rest of the way to the 31st is not what this is about; the wheel follows the model there.
        model->setProperty("day", 31);
        QVERIFY(shows(u"January 31, 2005"_s));
        QVERIFY(WheelDrag::turnBy(screen.view, month, 1));
        QVERIFY(shows(u"February 28, 2005"_s));

        QVERIFY(WheelDrag::turnBy(screen.view, year, -5));
        QVERIFY(shows(u"February 28, 2000"_s));
        QVERIFY(WheelDrag::turnBy(screen.view, day, 1));
        QVERIFY(shows(u"February 29, 2000"_s));
        QVERIFY(WheelDrag::turnBy(screen.view, year, 1));
        QVERIFY(shows(u"February 28, 2001"_s));

        QVERIFY(WheelDrag::turnBy(screen.view, month, 10));
        QVERIFY(WheelDrag::turnBy(screen.view, day, 3));
        QVERIFY(shows(u"December 31, 2001"_s));
        // This year ends with today's month and day.
        QVERIFY(WheelDrag::turnBy(screen.view, year, 23));
        QVERIFY(shows(u"June 1, 2024"_s));
        QCOMPARE(month->property("count").toInt(), 6);
        QCOMPARE(day->property("count").toInt(), 1);

        screen.clock.advance(1s);
        QVERIFY(screen.tap(u"nextButton"_s));
        QCOMPARE(screen.router->record().bornDate.value_or(QString()), u"June 1, 2024"_s);
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }

    void heightChooserClampsAndCaptions()
    {
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.resize(390, 400);
        view.setColor(Qt::white);
        QQmlComponent component(view.engine());
        component.setData(R"(
            import QtQuick
            import Platewise.UI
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
        if (!screenshotPath(u"height-chooser-imperial"_s).isEmpty()) {
            QTest::qWait(300); // the ruler's glide onto the height, for the picture only
            QVERIFY(saveScreenshot(view.grabWindow(), u"height-chooser-imperial"_s));
        }
    }
};

QTEST_MAIN(OnboardingScreensTest)
#include "tst_onboarding_screens.moc"
