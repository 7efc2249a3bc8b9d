import QtQuick
import QtQuick.Controls
import Platewise.Capture
import Platewise.FoodLog
import Platewise.UI

// The voice mode of the capture screen: the status line, the words recognised (editable once the recording
// stopped), the microphone button and "Log Meal". Leaving the mode ends the recording (the model goes with it).
Rectangle {
    id: view

    required property CaptureServices services
    required property FoodLogsViewModel foodLogs
    property alias model: voice

    color: Theme.black

    VoiceInputModel {
        id: voice

        services: view.services
        foodLogs: view.foodLogs
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 24

        Text {
            objectName: "voiceStatus"
            x: 32
            width: parent.width - 64
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: voice.statusMessage
            font.pixelSize: Theme.subheadlineSize
            color: Qt.rgba(1, 1, 1, 0.7)
        }

        Text {
            objectName: "voiceTranscript"
            x: 32
            width: parent.width - 64
            visible: voice.isRecording && voice.transcribedText !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: voice.transcribedText
            font.pixelSize: Theme.bodySize
            font.weight: Font.Medium
            color: Theme.white
        }

        TextArea {
            objectName: "voiceTranscriptField"
            x: 32
            width: parent.width - 64
            visible: !voice.isRecording && voice.transcribedText !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: TextEdit.Wrap
            text: voice.transcribedText
            onTextChanged: if (text !== voice.transcribedText) voice.transcribedText = text
            font.pixelSize: Theme.bodySize
            font.weight: Font.Medium
            color: Theme.white
            selectionColor: Theme.white
            selectedTextColor: Theme.black
            background: null
        }

        Rectangle {
            objectName: "micButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 36
            color: voice.isRecording ? Theme.errorRed : Theme.white

            SystemSymbol {
                objectName: "micSymbol"
                anchors.centerIn: parent
                width: 28
                height: 28
                name: voice.isRecording ? "stop.fill" : "mic.fill"
                color: voice.isRecording ? Theme.white : Theme.black
            }

            TapHandler {
                onTapped: voice.toggleRecording()
            }
        }

        Rectangle {
            objectName: "voiceLogButton"
            x: 32
            width: parent.width - 64
            height: 50
            radius: 14
            visible: voice.canLog
            color: Theme.white

            Text {
                objectName: "voiceLogLabel"
                anchors.centerIn: parent
                text: qsTr("Log Meal")
                font.pixelSize: Theme.calloutSize
                font.weight: Font.DemiBold
                color: Theme.black
            }

            TapHandler {
                onTapped: voice.logMeal()
            }
        }
    }
}
