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

    // The pages over the router's step model (the questions and the information pages), by the router's page.
    readonly property var questionPages: ({
            [OnboardingPages.Gender]: genderPage,
            [OnboardingPages.ActivityLevel]: activityPage,
            [OnboardingPages.OtherTrackers]: trackersPage,
            [OnboardingPages.Age]: agePage,
            [OnboardingPages.HeightWeight]: heightWeightPage,
            [OnboardingPages.ChooseGoal]: goalPage,
            [OnboardingPages.NewWeight]: newWeightPage,
            [OnboardingPages.WeeklyPace]: weeklyRatePage,
            [OnboardingPages.RealisticGoal]: realisticGoalPage,
            [OnboardingPages.Accomplish]: accomplishPage,
            [OnboardingPages.FollowingDiet]: dietPage,
            [OnboardingPages.ReminderTimes]: reminderTimesPage,
            [OnboardingPages.Notifications]: notificationsPage,
            [OnboardingPages.ReferralCode]: referralCodePage,
            [OnboardingPages.CrushGoal]: crushGoalPage,
            [OnboardingPages.Results]: resultsPage,
            [OnboardingPages.LongTermResults]: longTermResultsPage,
            [OnboardingPages.AppleHealth]: healthAccessPage,
            [OnboardingPages.ThankUser]: thankUserPage,
            [OnboardingPages.TapAndHold]: tapAndHoldPage
        })

    Component {
        id: genderPage
        GenderPage {}
    }
    Component {
        id: activityPage
        ActivityLevelPage {}
    }
    Component {
        id: trackersPage
        OtherTrackersPage {}
    }
    Component {
        id: agePage
        AgePage {}
    }
    Component {
        id: heightWeightPage
        HeightWeightPage {}
    }
    Component {
        id: goalPage
        WeightGoalPage {}
    }
    Component {
        id: newWeightPage
        NewWeightPage {}
    }
    Component {
        id: weeklyRatePage
        WeeklyRatePage {}
    }
    Component {
        id: realisticGoalPage
        RealisticGoalPage {}
    }
    Component {
        id: accomplishPage
        AccomplishPage {}
    }
    Component {
        id: dietPage
        DietPage {}
    }
    Component {
        id: reminderTimesPage
        ReminderTimesPage {}
    }

    Component {
        id: notificationsPage
        NotificationsPage {}
    }
    Component {
        id: referralCodePage
        ReferralCodePage {}
    }

    Component {
        id: introPage
        IntroScreenPage {}
    }

    Component {
        id: carouselPage
        VideoCarouselPage {}
    }
    Component {
        id: crushGoalPage
        CrushGoalPage {}
    }
    Component {
        id: resultsPage
        ResultsComparisonPage {}
    }
    Component {
        id: longTermResultsPage
        LongTermResultsPage {}
    }
    Component {
        id: healthAccessPage
        HealthAccessPage {}
    }
    Component {
        id: thankUserPage
        ThankUserPage {}
    }
    Component {
        id: tapAndHoldPage
        TapAndHoldPage {}
    }

    Component {
        id: calculating
        CalculatingPlanPage {}
    }

    Component {
        id: planReady
        PlanReadyPage {}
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
            return question.createObject(flow, { model: r.step });
        switch (r.page) {
        case OnboardingPages.Intro:
            return introPage.createObject(flow, { model: r.intro });
        case OnboardingPages.Carousel:
            return carouselPage.createObject(flow, { model: r.carousel });
        case OnboardingPages.CalculatingPlan:
            return calculating.createObject(flow, { model: r.calculating });
        case OnboardingPages.PlanReady:
            return planReady.createObject(flow, { model: r.planReady });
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
