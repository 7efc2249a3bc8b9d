import QtQuick
import QtQuick.Window
import Platewise.UI

// Every icon at two sizes: the shapes at 24 and 72 points on a light square that marks their frame (stroked
// 1.5 and 4.5 wide with round ends, or filled where their screens fill them), then the composed icons.
Window {
    width: 12 + 6 * 162
    height: grid.implicitHeight + composed.implicitHeight + symbolRow.implicitHeight + 56
    color: "white"
    visible: true

    readonly property var shapes: [
        { name: "ArrowLeft", shape: Icons.ArrowLeft, filled: false },
        { name: "ArrowDown", shape: Icons.ArrowDown, filled: false },
        { name: "EmptyMealIcon", shape: Icons.EmptyMealIcon, filled: false },
        { name: "FireStreakIcon", shape: Icons.FireStreakIcon, filled: true },
        { name: "FireIcon", shape: Icons.FireIcon, filled: false },
        { name: "CameraIcon", shape: Icons.CameraIcon, filled: true },
        { name: "PhotosIcon", shape: Icons.PhotosIcon, filled: false },
        { name: "PencilWriteIcon", shape: Icons.PencilWriteIcon, filled: false },
        { name: "DeleteIcon", shape: Icons.DeleteIcon, filled: false },
        { name: "ShowIcon", shape: Icons.ShowIcon, filled: false },
        { name: "BurnedCals", shape: Icons.BurnedCals, filled: false },
        { name: "WeightProfileIcon", shape: Icons.WeightProfileIcon, filled: false },
        { name: "ActivityProfileIcon", shape: Icons.ActivityProfileIcon, filled: false },
        { name: "GoalProfileIcon", shape: Icons.GoalProfileIcon, filled: false },
        { name: "GoalWeightProfileIcon", shape: Icons.GoalWeightProfileIcon, filled: false },
        { name: "WeightChangePerWeekIcon", shape: Icons.WeightChangePerWeekIcon, filled: false },
        { name: "HeightProfileIcon", shape: Icons.HeightProfileIcon, filled: false },
        { name: "GenderIcon", shape: Icons.GenderIcon, filled: false },
        { name: "CheckIcon", shape: Icons.CheckIcon, filled: false },
        { name: "PlusIcon", shape: Icons.PlusIcon, filled: false },
        { name: "ArrowRight", shape: Icons.ArrowRight, filled: false },
        { name: "ScaleIcon", shape: Icons.ScaleIcon, filled: false },
        { name: "FatsIcon", shape: Icons.FatsIcon, filled: false },
        { name: "BreadIcon", shape: Icons.BreadIcon, filled: false },
        { name: "ChickenIcon", shape: Icons.ChickenIcon, filled: false },
        { name: "CurvedOutline", shape: Icons.CurvedOutline, filled: false },
        { name: "CurvedCheckMark", shape: Icons.CurvedCheckMark, filled: false },
        { name: "LoseWeightIcon", shape: Icons.LoseWeightIcon, filled: true },
        { name: "MaintainWeightIcon", shape: Icons.MaintainWeightIcon, filled: true },
        { name: "GainWeightIcon", shape: Icons.GainWeightIcon, filled: true }
    ]

    // The symbol pictures, drawn through Qt Svg.
    readonly property var symbols: ["arrow.left", "bookmark", "checkmark.circle.fill", "exclamationmark.triangle",
        "xmark"]

    Grid {
        id: grid
        x: 12
        y: 12
        columns: 6
        columnSpacing: 12
        rowSpacing: 10

        Repeater {
            model: shapes

            Column {
                required property var modelData
                width: 150
                spacing: 4

                Text {
                    text: modelData.name
                    font.pixelSize: 11
                }

                Row {
                    spacing: 12

                    Repeater {
                        model: [24, 72]

                        Rectangle {
                            required property int modelData
                            readonly property int side: modelData

                            objectName: "cell:" + parent.parent.modelData.name + "@" + side
                            width: side
                            height: side
                            color: "#EEEEEE"

                            IconShape {
                                anchors.fill: parent
                                shape: parent.parent.parent.modelData.shape
                                lineWidth: parent.parent.parent.modelData.filled ? 0 : parent.side / 16
                                capStyle: Qt.RoundCap
                                joinStyle: Qt.RoundJoin
                            }
                        }
                    }
                }
            }
        }
    }

    Row {
        id: composed
        x: 12
        anchors.top: grid.bottom
        anchors.topMargin: 16
        spacing: 16

        Column {
            spacing: 4
            Text { text: "MailboxIcon (18x20 and 40x40 frames)"; font.pixelSize: 11 }
            Row {
                spacing: 12
                Rectangle {
                    objectName: "cell:MailboxIcon.selected@18x20"
                    width: 18; height: 20; color: "#EEEEEE"
                    MailboxIcon { anchors.fill: parent; selected: true }
                }
                Rectangle {
                    objectName: "cell:MailboxIcon@18x20"
                    width: 18; height: 20; color: "#EEEEEE"
                    MailboxIcon { anchors.fill: parent; selected: false }
                }
                Rectangle {
                    objectName: "cell:MailboxIcon.selected@40"
                    width: 40; height: 40; color: "#EEEEEE"
                    MailboxIcon { anchors.fill: parent; selected: true }
                }
            }
        }

        Column {
            spacing: 4
            Text { text: "CalendarIcon (24, 72, 72x36)"; font.pixelSize: 11 }
            Row {
                spacing: 12
                Rectangle {
                    objectName: "cell:CalendarIcon.selected@24"
                    width: 24; height: 24; color: "#EEEEEE"
                    CalendarIcon { anchors.fill: parent; selected: true }
                }
                Rectangle {
                    objectName: "cell:CalendarIcon@24"
                    width: 24; height: 24; color: "#EEEEEE"
                    CalendarIcon { anchors.fill: parent; selected: false }
                }
                Rectangle {
                    objectName: "cell:CalendarIcon.selected@72"
                    width: 72; height: 72; color: "#EEEEEE"
                    CalendarIcon { anchors.fill: parent; selected: true }
                }
                Rectangle {
                    objectName: "cell:CalendarIcon@72"
                    width: 72; height: 72; color: "#EEEEEE"
                    CalendarIcon { anchors.fill: parent; selected: false }
                }
                Rectangle {
                    objectName: "cell:CalendarIcon.selected@72x36"
                    width: 72; height: 36; color: "#EEEEEE"
                    CalendarIcon { anchors.fill: parent; selected: true }
                }
            }
        }

        Column {
            spacing: 4
            Text { text: "BurnedCalIcon (24 and 48 frames)"; font.pixelSize: 11 }
            Row {
                spacing: 12
                Rectangle {
                    objectName: "cell:BurnedCalIcon@24"
                    width: 24; height: 24; color: "#373248"
                    BurnedCalIcon { anchors.fill: parent }
                }
                Rectangle {
                    objectName: "cell:BurnedCalIcon@48"
                    width: 48; height: 48; color: "#373248"
                    BurnedCalIcon { anchors.fill: parent }
                }
            }
        }
    }

    Column {
        id: symbolRow
        x: 12
        anchors.top: composed.bottom
        anchors.topMargin: 16
        spacing: 4

        Text { text: "Symbols (24 and 48, black and yellow)"; font.pixelSize: 11 }

        Row {
            spacing: 12

            Repeater {
                model: symbols

                Row {
                    id: symbolCells
                    required property string modelData
                    spacing: 4

                    Rectangle {
                        objectName: "cell:symbol:" + symbolCells.modelData + "@24"
                        width: 24; height: 24; color: "#EEEEEE"
                        SystemSymbol { anchors.fill: parent; name: symbolCells.modelData }
                    }
                    Rectangle {
                        objectName: "cell:symbol:" + symbolCells.modelData + "@48"
                        width: 48; height: 48; color: "#373248"
                        SystemSymbol { anchors.fill: parent; name: symbolCells.modelData; color: "#FFCC00" }
                    }
                }
            }
        }
    }
}
