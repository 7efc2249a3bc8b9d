import QtQuick
import QtTest
import PlatewiseTest

TestCase {
    id: test

    property bool woken: false

    signal wake

    function test_signalSpy() {
        spy.wait(WaitCeiling.ms);
    }

    function test_tryCompare() {
        tryCompare(test, "woken", true, WaitCeiling.ms);
    }

    function test_tryVerify() {
        tryVerify(() => test.woken, WaitCeiling.ms, "not woken");
    }

    name: "WaitCeilingQmlChild"

    SignalSpy {
        id: spy

        signalName: "wake"
        target: test
    }
}
