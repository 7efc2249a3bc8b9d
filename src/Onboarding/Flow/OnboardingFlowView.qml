import QtQuick
import Platewise.Onboarding.Flow
import Platewise.Onboarding.Steps
import Platewise.UI

// Shows the router's current onboarding entry and nothing else: the router decides, this view only builds the
// page for each entry that comes on screen and cross-fades between pages when the change asks for it.
Rectangle {
    id: flow

    required property OnboardingRouter router

    property Item currentPage: null
    property bool currentFades: false

    color: Theme.white

    // The question and information pages over the router's step model, by the router's page: the file of each,
    // loaded the first time its page comes on screen.
    readonly property var questionPages: ({
            [OnboardingPages.Gender]: "../Steps/GenderPage.qml",
            [OnboardingPages.ActivityLevel]: "../Steps/ActivityLevelPage.qml",
            [OnboardingPages.OtherTrackers]: "../Steps/OtherTrackersPage.qml",
            [OnboardingPages.Age]: "../Steps/AgePage.qml",
            [OnboardingPages.HeightWeight]: "../Steps/HeightWeightPage.qml",
            [OnboardingPages.ChooseGoal]: "../Steps/WeightGoalPage.qml",
            [OnboardingPages.NewWeight]: "../Steps/NewWeightPage.qml",
            [OnboardingPages.WeeklyPace]: "../Steps/WeeklyRatePage.qml",
            [OnboardingPages.RealisticGoal]: "../Steps/RealisticGoalPage.qml",
            [OnboardingPages.Accomplish]: "../Steps/AccomplishPage.qml",
            [OnboardingPages.FollowingDiet]: "../Steps/DietPage.qml",
            [OnboardingPages.ReminderTimes]: "../Steps/ReminderTimesPage.qml",
            [OnboardingPages.Notifications]: "NotificationsPage.qml",
            [OnboardingPages.ReferralCode]: "ReferralCodePage.qml",
            [OnboardingPages.CrushGoal]: "CrushGoalPage.qml",
            [OnboardingPages.Results]: "ResultsComparisonPage.qml",
            [OnboardingPages.LongTermResults]: "LongTermResultsPage.qml",
            [OnboardingPages.AppleHealth]: "HealthAccessPage.qml",
            [OnboardingPages.ThankUser]: "ThankUserPage.qml",
            [OnboardingPages.TapAndHold]: "TapAndHoldPage.qml"
        })

    // The page components loaded so far, by file.
    property var loadedPages: ({})

    // A new page from its file, over the given properties.
    function makePage(file, properties) {
        let component = flow.loadedPages[file];
        if (!component) {
            component = Qt.createComponent(Qt.resolvedUrl(file));
            flow.loadedPages[file] = component;
        }
        return component.createObject(flow, properties);
    }

    Component {
        id: noScreen
        Item {
            Text {
                anchors.centerIn: parent
                text: qsTr("no screen")
            }
        }
    }

    Component {
        id: fade
        NumberAnimation {
            property bool destroyWhenDone: false
            property: "opacity"
            easing.type: Easing.InOutQuad
            onFinished: {
                if (destroyWhenDone)
                    target.destroy();
                destroy();
            }
        }
    }

    function createPage() {
        const r = flow.router;
        const question = flow.questionPages[r.page];
        if (question && r.step)
            return makePage(question, { model: r.step });
        switch (r.page) {
        case OnboardingPages.Intro:
            return makePage("IntroScreenPage.qml", { model: r.intro });
        case OnboardingPages.Carousel:
            return makePage("VideoCarouselPage.qml", { model: r.carousel });
        case OnboardingPages.CalculatingPlan:
            return makePage("CalculatingPlanPage.qml", { model: r.calculating });
        case OnboardingPages.PlanReady:
            return makePage("PlanReadyPage.qml", { model: r.planReady });
        default:
            return noScreen.createObject(flow);
        }
    }

    function showCurrent() {
        const duration = flow.router.transitionMs;
        const outgoing = flow.currentPage;
        const outgoingFades = flow.currentFades;
        const incoming = createPage();
        incoming.width = Qt.binding(() => flow.width);
        incoming.height = Qt.binding(() => flow.height);
        flow.currentPage = incoming;
        flow.currentFades = flow.router.fades;

        if (outgoing) {
            outgoing.enabled = false;
            outgoing.z = 1;
            if (duration > 0 && outgoingFades)
                fade.createObject(flow, {
                    target: outgoing,
                    from: 1,
                    to: 0,
                    duration: duration,
                    destroyWhenDone: true
                }).start();
            else
                outgoing.destroy();
        }
        if (duration > 0 && flow.router.fades) {
            incoming.opacity = 0;
            fade.createObject(flow, { target: incoming, from: 0, to: 1, duration: duration }).start();
        }
    }

    Connections {
        target: flow.router
        function onDisplayChanged() {
            flow.showCurrent();
        }
    }

    Component.onCompleted: {
        showCurrent();
        router.flowShown();
    }
}
