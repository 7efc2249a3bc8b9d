import QtQuick
import Platewise.Capture
import Platewise.FoodLog
import Platewise.UI

// The capture screen: the live camera full screen with the mode tiles, and per mode the shutter and library
// buttons ("Scan Food"), the white scan frame ("Barcode") or the voice input ("Voice"). A photo replaces all of it
// with its preview until it is logged; a product found by its barcode shows its card over the camera.
Rectangle {
    id: screen

    required property CaptureServices services
    required property FoodLogsViewModel foodLogs
    property alias model: addFood
    readonly property int mode: foodLogs.selectedView
    readonly property bool buttonsMode: mode !== 2 && mode !== 3

    color: Theme.black

    AddFoodViewModel {
        id: addFood

        services: screen.services
        foodLogs: screen.foodLogs
        screenSize: Qt.size(screen.width, screen.height)
    }

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does; nor
    // does it know QImage, the type of the pictures shown.
    // qmllint disable unqualified type
    // 1. The live camera, black until it is mounted and on a machine without a camera.
    Loader {
        anchors.fill: parent
        active: !addFood.showPreview && addFood.camera !== null

        sourceComponent: Item {
            PictureItem {
                objectName: "cameraPreview"
                anchors.fill: parent
                image: addFood.camera.frame
            }

            Text {
                objectName: "noCamera"
                anchors.horizontalCenter: parent.horizontalCenter
                y: Theme.topInset + 80
                visible: text !== ""
                text: addFood.camera.missingCameraText
                font.pixelSize: Theme.subheadlineSize
                color: Qt.rgba(1, 1, 1, 0.7)
            }

            // The shutter flash, then a light band swept down the preview.
            Rectangle {
                id: flash

                anchors.fill: parent
                color: Theme.black
                opacity: 0
            }

            Rectangle {
                id: band

                width: parent.width
                height: 100
                y: -height
                opacity: 0
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.01) }
                    GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.3) }
                }
            }

            SequentialAnimation {
                id: shutterAnimation

                NumberAnimation { target: flash; property: "opacity"; to: 1; duration: 100 }
                NumberAnimation { target: flash; property: "opacity"; to: 0; duration: 100 }
                PropertyAction { target: band; property: "opacity"; value: 1 }
                PropertyAction { target: band; property: "y"; value: -band.height }
                NumberAnimation { target: band; property: "y"; to: screen.height; duration: 2000 }
                PropertyAction { target: band; property: "opacity"; value: 0 }
            }

            Connections {
                target: addFood.camera

                function onShutterFlashed() {
                    shutterAnimation.restart();
                }
            }
        }
    }

    // 2. The mode tiles.
    CameraPicker {
        anchors.fill: parent
        visible: !addFood.showPreview
        z: 2
        selectedView: screen.mode
        onSelected: view => screen.foodLogs.selectedView = view
    }

    // 3. The scan frame in barcode mode.
    Rectangle {
        objectName: "scanFrame"
        anchors.centerIn: parent
        visible: !addFood.showPreview && screen.mode === 2
        width: screen.width * 0.7
        height: screen.height * 0.2
        radius: 25
        color: "transparent"
        border.width: 5
        border.color: Theme.white
    }

    // 4. The voice input.
    Loader {
        anchors.fill: parent
        active: !addFood.showPreview && screen.mode === 3

        sourceComponent: VoiceInputView {
            objectName: "voiceInput"
            services: screen.services
            foodLogs: screen.foodLogs
        }
    }

    // 5. The shutter and, to its right, the photo-library button.
    Item {
        objectName: "captureButtons"
        visible: !addFood.showPreview && screen.buttonsMode
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 75
        height: 100
        z: 3

        CaptureButtonView {
            objectName: "shutter"
            anchors.centerIn: parent
            onTapped: addFood.tapShutter()
        }

        PhotoPickerButton {
            objectName: "photoLibrary"
            anchors.verticalCenter: parent.verticalCenter
            x: parent.width / 2 + 35 + 25 + 30
            onPicked: file => addFood.pickPhoto(file)
        }
    }

    // 6. The preview of the photo being logged.
    Loader {
        anchors.fill: parent
        active: addFood.showPreview
        z: 4

        sourceComponent: PhotoPreview {
            objectName: "photoPreview"
            photo: addFood.image
            outline: addFood.previewImage
            hasOutline: addFood.hasPreviewImage
        }
    }

    // The card of a product found by its barcode, a sheet over the camera: dragged down, closed with Escape or with a
    // press above it, it is cancelled and the camera stays.
    BottomSheet {
        id: cardSheet

        objectName: "barcodeCardSheet"
        parent: screen
        detents: [cardSheet.fullHeightDetent]
        dragIndicator: false
        visible: addFood.barcodeCard !== null
        onClosed: if (addFood.barcodeCard) addFood.barcodeCard.cancel()

        background: Rectangle { color: Theme.black; radius: Theme.sheetRadius }

        Loader {
            anchors.fill: parent
            active: addFood.barcodeCard !== null

            sourceComponent: BarcodeResultView {
                objectName: "barcodeCard"
                model: addFood.barcodeCard
            }
        }
    }
    // qmllint enable unqualified type
}
