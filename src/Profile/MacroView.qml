import QtQuick
import Platewise.Account
import Platewise.UI
import Platewise.Profile

// The "Macro Goals" section: two columns of goal tiles (calories, protein, carbs, fats); a tap on a tile opens the
// goal's editor sheet at half the screen's height.
Column {
    id: section

    property UserInfoViewModel userInfo: null
    property ProfileServices services: null

    spacing: 8

    MacroGoalsModel {
        id: goals

        userInfo: section.userInfo
        services: section.services
    }

    Text {
        leftPadding: Theme.screenPadding
        topPadding: 10
        text: qsTr("Macro Goals")
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: Theme.black
    }

    Grid {
        id: grid

        x: Theme.screenPadding
        width: section.width - 2 * Theme.screenPadding
        columns: 2
        columnSpacing: 8
        rowSpacing: 10

        // Ids of this file used inside the delegate: qmllint 6.4 cannot resolve them there, the engine does.
        // qmllint disable unqualified
        Repeater {
            model: goals

            MacroCardProfileChangeView {
                required property int index
                required property string key
                required property string label
                required property string value
                required property int icon

                objectName: "macroTile_" + key
                width: (grid.width - grid.columnSpacing) / 2
                height: Theme.macroTileHeight
                labelText: label
                valueText: value
                shape: icon
                onTapped: goals.openPicker(index)
            }
        }
        // qmllint enable unqualified
    }

    MacroNumberPickerView {
        goals: goals
    }
}
