/*
 * Feeds application states into Qt as a platform plugin would and checks which states and
 * activations a QtAppLifecycle reports in turn. A data table pairs each run of reported states
 * with the changes expected from it, and the test listens to both signals while replaying the run.
 * The application state belongs to the whole process, so it is brought back to active before each
 * test builds its own lifecycle object.
 */
#include "AppLifecycle.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <qpa/qwindowsysteminterface.h>

using State = AppLifecycle::State;

namespace {

// Delivers an application-state change the way a platform plugin does.
void platformReports(Qt::ApplicationState state)
{
    // Synchronous delivery handles the change before the call returns, so the tests can check
    // results without running the event loop.
    QWindowSystemInterface::handleApplicationStateChanged<QWindowSystemInterface::SynchronousDelivery>(state);
}

} // namespace

class TestAppLifecycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { platformReports(Qt::ApplicationActive); }

    void followsTheApplicationState_data()
    {
        QTest::addColumn<QList<Qt::ApplicationState>>("reported");
        QTest::addColumn<QList<State>>("changes");
        QTest::addColumn<int>("activations");

        QTest::newRow("inactive and back")
            << QList{Qt::ApplicationInactive, Qt::ApplicationActive} << QList{State::Inactive, State::Active} << 1;
        QTest::newRow("to the background through inactive")
            << QList{Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationInactive, Qt::ApplicationActive}
            << QList{State::Inactive, State::Background, State::Inactive, State::Active} << 1;
        // Suspended and hidden both map to Background, so three reports give one change and no
        // activation.
        QTest::newRow("suspended and hidden are one background")
            << QList{Qt::ApplicationSuspended, Qt::ApplicationHidden, Qt::ApplicationSuspended}
            << QList{State::Background} << 0;
        QTest::newRow("straight back to active from the background")
            << QList{Qt::ApplicationSuspended, Qt::ApplicationActive, Qt::ApplicationHidden, Qt::ApplicationActive}
            << QList{State::Background, State::Active, State::Background, State::Active} << 2;
        QTest::newRow("active again is no change") << QList{Qt::ApplicationActive} << QList<State>{} << 0;
    }

    void followsTheApplicationState()
    {
        QFETCH(QList<Qt::ApplicationState>, reported);
        QFETCH(QList<State>, changes);
        QFETCH(int, activations);

        QtAppLifecycle lifecycle;
        QCOMPARE(lifecycle.state(), State::Active);
        QList<State> seen;
        QList<State> stateWhenActivated;
        connect(&lifecycle, &AppLifecycle::stateChanged, this, [&](State state) { seen.append(state); });
        // Reading the state inside the handler shows that it is already Active when the signal
        // arrives, not set afterwards.
        connect(&lifecycle, &AppLifecycle::becameActive, this, [&] { stateWhenActivated.append(lifecycle.state()); });

        for (Qt::ApplicationState state : reported)
            platformReports(state);

        QCOMPARE(seen, changes);
        QCOMPARE(stateWhenActivated.size(), activations);
        for (State state : stateWhenActivated)
            QCOMPARE(state, State::Active);
        // QList::last() needs a non-empty list, so a run without changes is compared with the
        // starting state.
        QCOMPARE(lifecycle.state(), changes.isEmpty() ? State::Active : changes.last());
    }

    void startsFromTheCurrentState()
    {
        // Reported before construction, so the new object must pick up the state from Qt.
        platformReports(Qt::ApplicationHidden);
        QtAppLifecycle lifecycle;
        QCOMPARE(lifecycle.state(), State::Background);
        QSignalSpy activated(&lifecycle, &AppLifecycle::becameActive);
        platformReports(Qt::ApplicationActive);
        QCOMPARE(activated.count(), 1);
    }
};

QTEST_MAIN(TestAppLifecycle)
#include "tst_app_lifecycle.moc"
