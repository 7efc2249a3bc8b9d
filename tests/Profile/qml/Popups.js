.pragma library
.import PlatewiseTest 1.0 as PlatewiseTest

// Waits until `popup` (a Qt Quick test's `test` waiting) is fully open and, for a bottom sheet, rests at its detent:
// the sheet's moves are a spring that runs on the wall clock, so a test reads where the sheet stands, drags inside
// it or pictures it only once it has stopped.
function waitAtRest(test, popup) {
    test.tryVerify(() => popup.opened
                   && (popup.restingHeight === undefined
                       || popup.y === popup.screenHeight - popup.restingHeight + popup.dragOffset),
                   PlatewiseTest.WaitCeiling.ms, "comes to rest");
}
