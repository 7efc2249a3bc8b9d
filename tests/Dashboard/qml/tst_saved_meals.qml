import QtQuick
import QtQuick.Controls
import QtTest
import Platewise.Dashboard
import PlatewiseTest
import "Meals.js" as Meals

// The save-meal screen, pushed from a meal card's menu, and the saved-meals list, read back from what they show:
// when "Save Meal" is enabled and shown, what it sends, that a screen pushed again starts empty; the list while it
// loads, empty and filled, its cards' texts and photos, and what "Add" and "Delete" do.
Item {
    id: root

    width: 390
    height: 844

    Component {
        id: homeHost

        HomeHost {}
    }

    Component {
        id: savedMeals

        SavedMealsView {
            width: root.width
            height: root.height
            dashboard: rig.dashboard
            foodLogs: rig.foodLogs
            onCloseRequested: rig.foodLogs.addingFoodSaved = false
        }
    }

    TestCase {
        name: "SavedMeals"
        when: windowShown

        function init() {
            compare(rig.start(), "");
        }

        function cleanup() {
            compare(rig.unexpectedRequests(), "");
        }

        function snapshot(name) {
            const path = rig.screenshotPath(name);
            if (path !== "")
                grabImage(root).save(path);
        }

        // The item of that name that is on screen: each card has its own menu, and every menu's items wait in the
        // window's overlay.
        function visibleChild(parent, name) {
            for (let i = 0; i < parent.children.length; ++i) {
                const child = parent.children[i];
                if (!child.visible)
                    continue;
                if (child.objectName === name)
                    return child;
                const found = visibleChild(child, name);
                if (found)
                    return found;
            }
            return null;
        }

        function shown(parent, name) {
            const item = findChild(parent, name);
            return item !== null && item.visible;
        }

        // ---- The save-meal screen ----

        // Pushes the save-meal screen from the menu of the day's only meal.
        function openSaveMeal(home) {
            mouseClick(findChild(home, "mealMenuButton0"));
            const item = findChild(root.Overlay.overlay, "saveMealItem");
            tryVerify(() => item.visible && item.opacity === 1, WaitCeiling.ms);
            mouseClick(item);
            tryVerify(() => home.stack.depth === 2 && !home.stack.busy, WaitCeiling.ms);
            const screen = home.stack.currentItem;
            compare(screen.objectName, "saveMealScreen");
            return screen;
        }

        function test_saveMealButton_data() {
            return [
                { tag: "nothing typed", keys: [], enabled: false },
                { tag: "a letter", keys: ["a"], enabled: true },
                { tag: "a letter deleted again", keys: ["a", Qt.Key_Backspace], enabled: false },
                { tag: "only spaces", keys: [Qt.Key_Space, Qt.Key_Space], enabled: true }
            ];
        }

        function test_saveMealButton(data) {
            rig.setMeals([Meals.simple("g-lunch", [500, 20, 30, 10])]);
            const home = createTemporaryObject(homeHost, root);
            waitForRendering(home);
            const screen = openSaveMeal(home);
            const field = findChild(screen, "mealNameField");
            const button = findChild(screen, "saveMealButton");
            tryVerify(() => field.activeFocus, WaitCeiling.ms);
            compare(findChild(screen, "saveMealTitle").text, "Meal Name");
            compare(findChild(screen, "saveMealSubtitle").text, "Name your saved meal to use for later");
            compare(field.placeholderText, "Meal Name");
            verify(button.visible);
            for (const key of data.keys)
                keyClick(key);
            compare(button.isDisabled, !data.enabled);

            // Return ends editing: the button goes with the keyboard; a tap on the field brings both back.
            keyClick(Qt.Key_Return);
            verify(!field.activeFocus);
            verify(!button.visible);
            mouseClick(field);
            verify(field.activeFocus);
            verify(button.visible);
            compare(rig.requestCount("POST", "/saved_meals"), 0);
        }

        // "Save Meal" sends the name exactly as typed and pops the screen; the back button pops it without a
        // request; a screen pushed again starts with an empty name.
        function test_saveMealSendsTheNameAndStartsAfreshNextTime() {
            rig.setMeals([Meals.simple("g-lunch", [500, 20, 30, 10])]);
            const home = createTemporaryObject(homeHost, root);
            waitForRendering(home);

            let screen = openSaveMeal(home);
            tryVerify(() => findChild(screen, "mealNameField").activeFocus, WaitCeiling.ms);
            for (const c of "Soup")
                keyClick(c);
            mouseClick(findChild(screen, "saveMealBack"));
            tryVerify(() => home.stack.depth === 1 && !home.stack.busy, WaitCeiling.ms);

            screen = openSaveMeal(home);
            const field = findChild(screen, "mealNameField");
            tryVerify(() => field.activeFocus, WaitCeiling.ms);
            compare(field.text, "");
            for (const c of " Lunch bowl ")
                keyClick(c);
            snapshot("save_meal_screen");
            mouseClick(findChild(screen, "saveMealButton"));
            tryVerify(() => home.stack.depth === 1, WaitCeiling.ms);
            tryVerify(() => rig.requestCount("POST", "/saved_meals") === 1, WaitCeiling.ms);
            const body = rig.lastBody("POST", "/saved_meals");
            compare(body.name, " Lunch bowl ");
            compare(body.group_id, "g-lunch");
            compare(rig.haptics(), ["impact:Soft"]);
            tryVerify(() => rig.nothingInFlight(), WaitCeiling.ms);
        }

        // ---- The saved-meals list ----

        function test_savedMealsList_data() {
            const breakfast = {
                group: "s-1", name: "Big breakfast", imageUrls: ["https://photos.test/1.jpg", "not a url",
                                                                 "https://photos.test/3.jpg"],
                foods: [{ name: "grilled CHICKEN breast", calories: 400, protein: 20, carbs: 10, fats: 6 },
                        { name: "toast", calories: 240, protein: 10, carbs: 2.5, fats: 1.5 }]
            };
            const snack = { group: "s-2", name: "Snack", imageUrls: [],
                            foods: [{ name: "apple", calories: 95, protein: 0.5, carbs: 25.1, fats: 0.3 }] };
            return [
                { tag: "none saved", meals: [], cards: [] },
                { tag: "two saved", meals: [breakfast, snack],
                  cards: [{ name: "Big breakfast", totals: ["640", "30", "12.5", "7.5"],
                            foods: ["Grilled Chicken Breast", "Toast"],
                            photos: ["https://photos.test/3.jpg", "https://photos.test/1.jpg"] },
                          { name: "Snack", totals: ["95", "0.5", "25.1", "0.3"], foods: ["Apple"], photos: [] }] }
            ];
        }

        function test_savedMealsList(data) {
            rig.setBackendSavedMeals(data.meals);
            const screen = createTemporaryObject(savedMeals, root);
            verify(screen);
            compare(findChild(screen, "savedMealsTitle").text, "Saved Meals");

            // Fetched as it comes on screen: the busy ring and its text in place of the list until the reply.
            verify(shown(screen, "savedMealsLoading"));
            compare(findChild(screen, "savedMealsLoadingText").text, "Fetching Saved Meals...");
            verify(!shown(screen, "noSavedMeals"));
            verify(!shown(screen, "savedMealsList"));
            tryVerify(() => !shown(screen, "savedMealsLoading"), WaitCeiling.ms);
            compare(rig.requestCount("GET", "/saved_meals"), 1);
            waitForRendering(screen);

            compare(shown(screen, "noSavedMeals"), data.cards.length === 0);
            if (data.cards.length === 0)
                compare(findChild(screen, "noSavedMeals").text, "Save your favorite meals to see them here!");
            for (let i = 0; i < data.cards.length; ++i) {
                const card = findChild(screen, "savedMealCard" + i);
                verify(card && card.visible, "card " + i);
                const expected = data.cards[i];
                compare(findChild(card, "savedMealName").text, expected.name);
                const labels = ["Calories", "Protein", "Carbs", "Fat"];
                for (let t = 0; t < 4; ++t) {
                    const column = findChild(card, "total" + t);
                    compare(findChild(column, "value").text, expected.totals[t], labels[t]);
                    compare(findChild(column, "label").text, labels[t]);
                }
                const names = [];
                const foods = findChild(card, "savedMealFoods");
                for (let f = 0; f < foods.children.length; ++f) {
                    const name = findChild(foods.children[f], "foodName");
                    if (name)
                        names.push(name.text);
                }
                compare(names, expected.foods);
                const sources = [];
                const row = findChild(card, "photoRow");
                for (let p = 0; p < row.children.length; ++p) {
                    if (row.children[p].source !== undefined)
                        sources.push(row.children[p].source);
                }
                compare(sources, expected.photos);
                const add = findChild(card, "savedMealAdd" + i);
                verify(add.visible);
                verify(!add.isDisabled);
                verify(shown(card, "savedMealMenuButton" + i));
            }
            verify(!findChild(screen, "savedMealCard" + data.cards.length));
            snapshot("saved_meals_" + data.tag.replace(/[^a-z]+/g, "_"));
        }

        // "Add" logs the meal again and closes the cover; "Delete" leaves the card until the backend confirms; a
        // second opening fetches again.
        function test_addAndDelete() {
            rig.setBackendSavedMeals([
                { group: "s-1", name: "Soup", foods: [{ name: "soup", calories: 200 }] },
                { group: "s-2", name: "Salad", foods: [{ name: "salad", calories: 150 }] }
            ]);
            rig.foodLogs.addingFoodSaved = true;
            let screen = createTemporaryObject(savedMeals, root);
            tryVerify(() => findChild(screen, "savedMealCard1") !== null && !shown(screen, "savedMealsLoading"), WaitCeiling.ms);
            waitForRendering(screen);

            mouseClick(findChild(screen, "savedMealMenuButton0"));
            let remove = null;
            tryVerify(() => (remove = visibleChild(root.Overlay.overlay, "deleteSavedMealItem")) !== null
                             && remove.opacity === 1, WaitCeiling.ms);
            compare(remove.text, "Delete");
            mouseClick(remove);
            verify(findChild(screen, "savedMealCard1"), "the card stays until the backend confirms");
            tryVerify(() => rig.requestCount("DELETE", "/saved_meals") === 1, WaitCeiling.ms);
            compare(rig.lastBody("DELETE", "/saved_meals").group_id, "s-1");
            tryVerify(() => !findChild(screen, "savedMealCard1"), WaitCeiling.ms);
            compare(findChild(screen, "savedMealName").text, "Salad");
            verify(rig.foodLogs.addingFoodSaved, "the list stays open");

            mouseClick(findChild(screen, "savedMealAdd0"));
            verify(!rig.foodLogs.addingFoodSaved);
            tryVerify(() => rig.requestCount("POST", "/meal/saved_meals") === 1, WaitCeiling.ms);
            compare(rig.lastBody("POST", "/meal/saved_meals").group_id, "s-2");
            tryVerify(() => rig.nothingInFlight(), WaitCeiling.ms);

            screen.destroy();
            screen = createTemporaryObject(savedMeals, root);
            verify(shown(screen, "savedMealsLoading"));
            tryVerify(() => rig.requestCount("GET", "/saved_meals") === 2, WaitCeiling.ms);
            tryVerify(() => !shown(screen, "savedMealsLoading"), WaitCeiling.ms);
        }
    }
}
