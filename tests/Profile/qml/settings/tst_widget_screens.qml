import QtQuick
import QtQuick.Controls
import QtTest
import Platewise.Profile
import PlatewiseTest
import "../Popups.js" as Popups

// The settings screen's widgets card and its how-to sheet in a 390 x 844 window, read back from what they show: the
// figures of both widget pictures for a day's goals and meals, and the how-to pages, dots and their fresh start.
Item {
    id: root

    width: 390
    height: 844

    StackView {
        id: stack
        anchors.fill: parent
    }

    Component {
        id: settingsView

        AdvancedSettingsView {
            userInfo: rig.userInfo
            foodLogs: rig.foodLogs
            services: rig.profile
        }
    }

    TestCase {
        id: test
        name: "WidgetScreens"
        when: windowShown

        function snapshot(name) {
            const path = rig.screenshotPath(name);
            if (path !== "")
                grabImage(root).save(path);
        }

        function initTestCase() {
            rig.signInAgain();
        }

        function cleanup() {
            rig.setMeals([]);
            stack.clear();
            compare(rig.unexpectedRequests(), "");
        }

        function open(fields, meals) {
            verify(rig.publish(fields === null ? "" : JSON.stringify(fields)));
            rig.setMeals(meals);
            const screen = stack.push(settingsView);
            waitForRendering(screen);
            return screen;
        }

        // Every text of that name under `parent`.
        function texts(parent, name) {
            const found = [];
            const pending = [parent];
            while (pending.length > 0) {
                const item = pending.shift();
                if (item.objectName === name)
                    found.push(item.text);
                for (let i = 0; i < item.children.length; ++i)
                    pending.push(item.children[i]);
            }
            return found;
        }

        // Both pictures show the calories left (or over) of the day; the medium one the grams of each macro left (or
        // over), the small one the streak and a scale row that always reads 0.
        function test_widgetsCard_data() {
            const goals = { calorie_goal: 2000, protein_goal: 150, carbs_goal: 200, fats_goal: 60, streak: 12 };
            return [
                { tag: "over the calorie goal", fields: goals,
                  meals: [{ calories: 1200, protein: 100, carbs: 40, fats: 20 },
                          { calories: 1300, protein: 50.4, carbs: 40, fats: 20 }],
                  calories: "500", caloriesLabel: "Calories Over", amounts: ["0.4g", "120g", "20g"],
                  labels: ["Protein Over", "Carbs Left", "Fats Left"], streak: "12" },
                { tag: "exactly on the goals", fields: goals,
                  meals: [{ calories: 2000, protein: 150, carbs: 200, fats: 60 }],
                  calories: "0", caloriesLabel: "Calories Left", amounts: ["0g", "0g", "0g"],
                  labels: ["Protein Left", "Carbs Left", "Fats Left"], streak: "12" },
                { tag: "no meals: the goals themselves", fields: goals, meals: [],
                  calories: "2000", caloriesLabel: "Calories Left", amounts: ["150g", "200g", "60g"],
                  labels: ["Protein Left", "Carbs Left", "Fats Left"], streak: "12" },
                { tag: "no profile", fields: null, meals: [{ calories: 300, protein: 10, carbs: 20, fats: 2.5 }],
                  calories: "300", caloriesLabel: "Calories Over", amounts: ["10g", "20g", "2.5g"],
                  labels: ["Protein Over", "Carbs Over", "Fats Over"], streak: "0" }
            ];
        }

        function test_widgetsCard(data) {
            const screen = open(data.fields, data.meals);
            const card = findChild(screen, "settingsRow2");
            compare(findChild(card, "widgetsCardLabel").text, "Widgets");
            const small = findChild(card, "smallWidgetPreview");
            const medium = findChild(card, "mediumWidgetPreview");
            compare(texts(small, "caloriesNumber"), [data.calories]);
            compare(texts(small, "caloriesLabel"), [data.caloriesLabel]);
            compare(texts(medium, "caloriesNumber"), [data.calories]);
            compare(texts(medium, "caloriesLabel"), [data.caloriesLabel]);
            compare(texts(medium, "macroAmount"), data.amounts);
            compare(texts(medium, "macroLabel"), data.labels);
            compare(findChild(findChild(small, "widgetStreak"), "figureText").text, data.streak);
            compare(findChild(findChild(small, "widgetScale"), "figureText").text, "0");
            compare(findChild(findChild(card, "howToAddButton"), "howToAddLabel").text, "How To Add?");
            if (data.tag === "over the calorie goal") {
                snapshot("settings_widgets_card");
            }
        }

        function currentPage(sheet) {
            return findChild(sheet.contentItem, "howToPager").currentItem;
        }

        function dotWidths(sheet) {
            return [0, 1, 2].map(index => findChild(sheet.contentItem, "howToDot" + index).width);
        }

        // "How To Add?" opens the how-to sheet at half the window on its first page; a dot turns the pager; closed
        // on the third page and opened again, it starts on the first page.
        function test_howToSheet() {
            const screen = open({ calorie_goal: 2000 }, []);
            const card = findChild(screen, "settingsRow2");
            const sheet = findChild(card, "howToWidgetsSheet");
            for (let round = 0; round < 2; ++round) {
                mouseClick(findChild(card, "howToAddButton"));
                Popups.waitAtRest(test, sheet);
                fuzzyCompare(sheet.y, root.height * 0.5, 1);
                compare(findChild(sheet.contentItem, "howToTitle").text, "How To Add Widgets?");
                compare(findChild(currentPage(sheet), "howToStepLabel").text, "01");
                compare(findChild(currentPage(sheet), "howToStepText").text,
                        "Hold an empty area of the home screen & tap the plus button.");
                tryCompare(findChild(sheet.contentItem, "howToDot0"), "width", 24, WaitCeiling.ms);
                compare(dotWidths(sheet), [24, 6, 6]);
                compare(findChild(sheet.contentItem, "howToClosingLine").text,
                        "Follow the steps above to add the overview widget");

                mouseClick(findChild(sheet.contentItem, "howToDot2"));
                tryCompare(findChild(sheet.contentItem, "howToPager"), "currentIndex", 2, WaitCeiling.ms);
                compare(findChild(currentPage(sheet), "howToStepLabel").text, "03");
                compare(findChild(currentPage(sheet), "howToStepText").text,
                        "Pick the widget you like and then tap Add Widget");
                tryCompare(findChild(sheet.contentItem, "howToDot2"), "width", 24, WaitCeiling.ms);
                compare(dotWidths(sheet), [6, 6, 24]);
                if (round === 0) {
                    mouseClick(findChild(sheet.contentItem, "howToDot1"));
                    tryCompare(findChild(sheet.contentItem, "howToPager"), "currentIndex", 1, WaitCeiling.ms);
                    compare(findChild(currentPage(sheet), "howToStepText").text, "Search for Platewise & tap on it");
                    mouseClick(findChild(sheet.contentItem, "howToDot2"));
                    tryCompare(findChild(sheet.contentItem, "howToPager"), "currentIndex", 2, WaitCeiling.ms);
                }
                mouseClick(findChild(sheet.contentItem, "howToClose"));
                tryVerify(() => !sheet.visible, WaitCeiling.ms);
                verify(!card.isPickerPresented);
            }
        }
    }
}
