import QtQuick
import QtQuick.Controls
import Platewise.UI

// The sheet that names where the app's nutrition data and formulas come from, each source a card with a link to
// its own page, and the medical disclaimer. It rests at 85 % of the screen and can be dragged to full height or
// down to close; "Got it" (with a medium haptic) and the round close button close it too. `done` says the person
// closed it from inside.
BottomSheet {
    id: sheet

    signal done

    detents: [0.85, 1.0]

    // Each opening starts at the top of the sheet, wherever the last one was left.
    onAboutToShow: scroll.contentY = 0

    function finish() {
        sheet.close();
        sheet.done();
    }

    Column {
        anchors.fill: parent
        topPadding: 20

        Flickable {
            id: scroll

            objectName: "sourcesScroll"
            width: parent.width
            height: parent.height - 20 - gotIt.height - 10
            contentHeight: content.implicitHeight
            clip: true
            ScrollIndicator.vertical: ScrollIndicator { active: true }

            Column {
                id: content

                x: 25
                width: parent.width - 50
                topPadding: 10
                bottomPadding: 20
                spacing: 20

                // The title, and the close button at the top right.
                Item {
                    width: parent.width
                    height: Math.max(title.implicitHeight, 30)

                    Text {
                        id: title
                        width: parent.width - 40
                        text: qsTr("Nutritional Sources & Disclaimer")
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        wrapMode: Text.WordWrap
                        color: Theme.black
                    }

                    Rectangle {
                        objectName: "sourcesClose"
                        anchors.right: parent.right
                        width: 30
                        height: 30
                        radius: 15
                        color: Theme.faintFill

                        SystemSymbol {
                            anchors.centerIn: parent
                            width: 12
                            height: 12
                            name: "xmark"
                            color: Theme.black
                        }

                        MouseArea {
                            anchors.fill: parent
                            onClicked: sheet.finish()
                        }
                    }
                }

                Column {
                    width: parent.width
                    spacing: 12

                    SourcesParagraph { text: qsTr("The nutritional information, calorie targets, and macronutrient recommendations provided by Platewise are estimates designed to help you track your goals.") }
                    SourcesParagraph { text: qsTr("To ensure accuracy, our data is retrieved from official and open-source nutritional databases:") }
                }

                SourceCard { source: "usda" }
                SourceCard { source: "openFoodFacts" }
                SourcesNote { text: qsTr("AI is used for food identification and portion interpretation. When a product is not found or unavailable in these databases, AI estimation is used as a fallback.") }

                SourcesSection {
                    heading: qsTr("How we calculate your plan")
                    introduction: qsTr("Your daily calorie and macronutrient targets are calculated from the height, weight, age, sex, activity level and goal you entered, using published scientific formulas:")

                    SourceCard { source: "mifflin" }
                    SourceCard { source: "pal" }
                    SourceCard { source: "caloricEquivalent" }
                    SourceCard { source: "amdr" }
                    SourceCard { source: "issn" }
                    SourceCard { source: "nhlbiGuidelines" }
                    SourcesNote { text: qsTr("Your protein, carbohydrate and fat targets are then distributed within standard macronutrient ranges. All values are general estimates, not a personalised medical prescription.") }
                }

                SourcesSection {
                    heading: qsTr("Healthy weight and safe pace")
                    introduction: qsTr("When we show whether a goal weight sits in the healthy range for your height, or label a weekly rate of change as Slow, Recommended or Fast, we follow public health guidance:")

                    SourceCard { source: "healthyWeight" }
                    SourceCard { source: "cdc" }
                }

                SourcesSection {
                    heading: qsTr("Steps and calories burned")
                    introduction: qsTr("The calories shown next to your daily step count are a rough estimate based on the average energy cost of walking, not a measurement:")

                    SourceCard { source: "compendium" }
                }

                SourcesSection {
                    heading: qsTr("Medical Disclaimer")
                    introduction: qsTr("This app provides general guidance and is not a substitute for professional medical advice. Always consult with a healthcare provider or a registered dietitian before starting any new diet or weight loss program.")
                }

                SourcesSection {
                    heading: qsTr("Further reading")

                    SourceCard { source: "harvard" }
                    SourceCard { source: "nutritionGov" }
                }
            }
        }

        CustomGradientButton {
            id: gotIt

            objectName: "sourcesGotIt"
            x: Theme.buttonPadding
            width: parent.width - 2 * Theme.buttonPadding
            title: "Got it"
            showArrow: false
            onTapped: {
                LinkActions.mediumImpact();
                sheet.finish();
            }
        }
    }
}
