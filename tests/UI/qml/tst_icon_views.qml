import QtQuick
import QtTest
import Platewise.UI

// Where the composed icons draw inside frames that are larger than they are, and what `selected` changes.
Item {
    width: 200
    height: 200

    MailboxIcon { id: mailbox; width: 60; height: 50; selected: true }
    CalendarIcon { id: calendar; y: 60; width: 72; height: 36 }
    BurnedCalIcon { id: burned; y: 100; width: 60; height: 40 }

    TestCase {
        name: "IconViews"

        function shapeIn(view) {
            for (let i = 0; i < view.children.length; ++i) {
                if (view.children[i] instanceof IconShape)
                    return view.children[i]
            }
            return null
        }

        function test_mailboxDrawsAtFixedSizeFromTheTopLeft() {
            const house = shapeIn(mailbox)
            compare(Qt.rect(house.x, house.y, house.width, house.height), Qt.rect(0, 0, 18, 20))
            compare(mailbox.implicitWidth, 18)
            compare(mailbox.implicitHeight, 20)
        }

        function test_burnedCalIsCentredAtFixedSize() {
            const gauge = shapeIn(burned)
            compare(Qt.rect(gauge.x, gauge.y, gauge.width, gauge.height), Qt.rect(18, 8, 24, 24))
            compare(gauge.color, Qt.color("white"))
            compare(gauge.lineWidth, 1.5)
        }

        function test_selectedChangesOnlyTheFill() {
            const frame = calendar.children[0]
            const dots = calendar.children[1]
            compare(frame.width, 72)
            compare(dots.width, 72)
            compare(frame.color, Qt.color("#C1C1C1"))
            compare(frame.gradientEndColor, Qt.color("#C1C1C1"))
            calendar.selected = true
            compare(frame.color, Qt.color("#373248"))
            compare(frame.gradientEndColor, Qt.color("black"))
            compare(dots.color, Qt.color("white"))
            calendar.selected = false
            compare(dots.color, Qt.color("white"))
        }
    }
}
