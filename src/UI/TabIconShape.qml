import QtQuick
import Platewise.UI

// The fill that the two tab icons share: a leading-to-trailing gradient from #373248 to black while their tab is
// the current one, flat #C1C1C1 otherwise. Both states are the same gradient item, only its colours change.
IconShape {
    property bool selected: false

    color: selected ? Theme.gradientStart : Theme.inactive
    gradientEndColor: selected ? Theme.gradientEnd : Theme.inactive
}
