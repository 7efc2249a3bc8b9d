import QtQuick
import QtQuick.Controls
import QtTest
import Platewise.Dashboard
import PlatewiseTest
import "Meals.js" as Meals

// The home screen read back from what it shows: the calorie card, the macro cards and the meal list or its empty
// state for a given profile, meals and step count; the week strip and choosing a day; the meal cards in every state
// they have, and what their add tile, menu and food rows do. The clock stands at Friday 14 March 2025, 12:00 UTC,
// in the C locale (weeks start on Monday, 24-hour times).
Item {
    id: root

    width: 390
    height: 844

    Component {
        id: homeHost

        HomeHost {}
    }

    Component {
        id: spy

        SignalSpy {}
    }

    TestCase {
        id: test

        name: "HomeScreen"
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

        function openHome() {
            const host = createTemporaryObject(homeHost, root);
            verify(host);
            waitForRendering(host);
            return host;
        }

        function textOf(parent, name) {
            const item = findChild(parent, name);
            verify(item, name);
            return item.text;
        }

        function shown(parent, name) {
            const item = findChild(parent, name);
            return item !== null && item.visible;
        }

        // ---- The day's figures ----

        function test_dayFigures_data() {
            const noMacros = [["Protein", "0g", "Left", 0], ["Carbs", "0g", "Left", 0], ["Fats", "0g", "Left", 0]];
            return [
                { tag: "no profile, no meals", profile: {}, meals: [], steps: null, left: "0", streak: "0",
                  burned: "?", macros: noMacros },
                { tag: "no profile, 450 kcal logged", profile: {}, meals: [Meals.simple("a", [450, 0, 0, 0])],
                  steps: null, left: "-450", streak: "0", burned: "?",
                  macros: noMacros },
                { tag: "goal 2000, 2150 kcal logged",
                  profile: { "calorie_goal": 2000, "streak": 6 },
                  meals: [Meals.simple("a", [1500, 0, 0, 0]), Meals.simple("b", [650, 0, 0, 0])],
                  steps: null, left: "-150", streak: "6", burned: "?", macros: noMacros },
                { tag: "a meal being analysed adds nothing",
                  profile: { "calorie_goal": 2000 }, meals: [Meals.simple("a", [300, 0, 0, 0]), "loading"],
                  steps: null, left: "1700", streak: "0", burned: "?", macros: noMacros },
                { tag: "macros at, over and without a goal",
                  profile: { "protein_goal": 150, "carbs_goal": 150, "fats_goal": 0 },
                  meals: [Meals.simple("a", [0, 100, 100, 0]), Meals.simple("b", [0, 50, 51.5, 0])],
                  steps: null, left: "0", streak: "0", burned: "?",
                  macros: [["Protein", "0g", "Left", 1], ["Carbs", "1.5g", "Over", 1], ["Fats", "0g", "Left", 0]] },
                { tag: "macro thirds, halves and over a zero goal",
                  profile: { "protein_goal": 100, "carbs_goal": 100, "fats_goal": 0 },
                  meals: [Meals.simple("a", [0, 33.3333, 50, 12])],
                  steps: null, left: "0", streak: "0", burned: "?",
                  macros: [["Protein", "66.7g", "Left", 0.333333], ["Carbs", "50g", "Left", 0.5],
                           ["Fats", "12g", "Over", 1]] },
                { tag: "printf halves", profile: { "protein_goal": 100, "carbs_goal": 1, "fats_goal": 1 },
                  meals: [Meals.simple("a", [0, 99.75, 0.75, 1.25])],
                  steps: null, left: "0", streak: "0", burned: "?",
                  macros: [["Protein", "0.2g", "Left", 0.9975], ["Carbs", "0.2g", "Left", 0.75],
                           ["Fats", "0.2g", "Over", 1]] },
                { tag: "steps connected, none walked", profile: {}, meals: [], steps: 0, left: "0", streak: "0",
                  burned: "0", macros: noMacros },
                { tag: "7512 steps", profile: {}, meals: [], steps: 7512, left: "0", streak: "0", burned: "300",
                  macros: noMacros },
                { tag: "7513 steps", profile: {}, meals: [], steps: 7513, left: "0", streak: "0", burned: "301",
                  macros: noMacros }
            ];
        }

        function test_dayFigures(data) {
            rig.setProfile(data.profile);
            rig.setMeals(data.meals);
            if (data.steps !== null)
                rig.connectSteps(true, data.steps);
            const home = openHome();

            compare(textOf(home, "caloriesLeft"), data.left);
            compare(textOf(home, "streakValue"), data.streak);
            if (data.burned === "?") {
                verify(shown(home, "stepsUnknown"));
                verify(!shown(home, "burnedCalories"));
            } else {
                tryVerify(() => shown(home, "burnedCalories"), WaitCeiling.ms);
                verify(!shown(home, "stepsUnknown"));
                tryCompare(findChild(home, "burnedCalories"), "text", data.burned, WaitCeiling.ms);
            }
            for (let i = 0; i < 3; ++i) {
                const card = findChild(home, "macroCard" + i);
                verify(card, "macro card " + i);
                const [title, amount, status, fill] = data.macros[i];
                compare(textOf(card, "macroTitle"), title);
                compare(textOf(card, "macroAmount"), amount);
                compare(textOf(card, "macroStatus"), status);
                const track = findChild(card, "macroTrack");
                const bar = findChild(card, "macroFill");
                tryVerify(() => Math.abs(bar.width - track.width * fill) < 0.5, WaitCeiling.ms, title + " bar");
            }

            const anyMeal = data.meals.length > 0;
            compare(shown(home, "mealLogsTitle"), anyMeal);
            compare(shown(home, "emptyMeals"), !anyMeal);
            for (let i = 0; i < data.meals.length; ++i)
                verify(shown(home, "mealCard" + i), "card " + i);
            verify(!findChild(home, "mealCard" + data.meals.length));
        }

        // The card of that row, scrolled into view: the list makes the cards near the screen only.
        function cardOnScreen(home, index) {
            findChild(home, "dashboardScroll").positionViewAtIndex(index, ListView.Contain);
            let card = null;
            tryVerify(() => (card = findChild(home, "mealCard" + index)) !== null, WaitCeiling.ms, "card " + index);
            return card;
        }

        // The meal cards that exist in the list.
        function madeCards(list) {
            const rows = [];
            const children = list.contentItem.children;
            for (let i = 0; i < children.length; ++i) {
                if (children[i].objectName.startsWith("mealCard"))
                    rows.push(children[i]);
            }
            return rows;
        }

        // A long day makes only the cards on screen and those within a screen's height of it (the list's cache),
        // not one per meal; scrolled to the end, the last card is made and the first ones are gone.
        function test_longDayMakesOnlyTheCardsInReach() {
            const meals = [];
            for (let i = 0; i < 80; ++i)
                meals.push(Meals.simple("g-" + i, [100, 1, 2, 3]));
            rig.setMeals(meals);
            const home = openHome();
            const list = findChild(home, "dashboardScroll");
            verify(list);
            tryVerify(() => shown(home, "mealCard0"), WaitCeiling.ms);

            // However far the list has got with making and releasing cards, it never holds more than a few
            // screens' worth; once it settles, every card it holds lies on screen or within its cache.
            const fewCards = () => {
                const count = madeCards(list).length;
                verify(count > 0 && count < 20, count + " cards made");
            };
            const inReach = () => madeCards(list).every(card =>
                card.y + card.height >= list.contentY - list.cacheBuffer
                && card.y <= list.contentY + list.height + list.cacheBuffer);
            fewCards();
            tryVerify(inReach, WaitCeiling.ms, "cards beyond the cache");
            waitForRendering(list);
            fewCards();

            // The cards that went out of reach are released on a later turn of the event loop.
            list.positionViewAtEnd();
            tryVerify(() => shown(home, "mealCard79"), WaitCeiling.ms);
            tryVerify(() => !findChild(home, "mealCard0"), WaitCeiling.ms);
            fewCards();
            tryVerify(inReach, WaitCeiling.ms, "cards beyond the cache");
        }

        // A day without meals invites the first one; the title and the list come with the first meal.
        function test_emptyStateGivesWayToTheMealList() {
            rig.setProfile({ "calorie_goal": 2100, "protein_goal": 140, "carbs_goal": 220, "fats_goal": 70 });
            const home = openHome();
            verify(shown(home, "emptyMeals"));
            compare(textOf(home, "emptyMealsTitle"), "Scan Your Meal!");
            compare(textOf(home, "emptyMealsText"), "Start tracking your progress by adding your first meal.");
            compare(textOf(home, "headerTitle"), "Platewise");
            compare(textOf(findChild(home, "macroCard0"), "macroAmount"), "140g");
            verify(!shown(home, "mealLogsTitle"));
            snapshot("home_empty_state");

            rig.setMeals([Meals.simple("a", [400, 10, 20, 5])]);
            verify(!shown(home, "emptyMeals"));
            verify(shown(home, "mealLogsTitle"));
            compare(textOf(home, "mealLogsTitle"), "Meal Logs");
            compare(textOf(home, "caloriesLeft"), "1700");
            compare(textOf(findChild(home, "macroCard0"), "macroAmount"), "130g");
        }

        // The header's two buttons ask for the sources sheet and the settings screen, each with a medium haptic.
        function test_headerButtons() {
            const home = openHome();
            const view = findChild(home, "home");
            const sources = createTemporaryObject(spy, root, { target: view, signalName: "sourcesRequested" });
            const settings = createTemporaryObject(spy, root, { target: view, signalName: "settingsRequested" });
            mouseClick(findChild(home, "infoButton"));
            compare(sources.count, 1);
            compare(settings.count, 0);
            mouseClick(findChild(home, "settingsButton"));
            compare(settings.count, 1);
            compare(rig.haptics(), ["impact:Medium", "impact:Medium"]);
        }

        // ---- The week strip ----

        function test_weekStripShowsFourWeeksEndingWithThisOne() {
            const home = openHome();
            const pages = findChild(home, "weekPages");
            compare(pages.count, 4);
            compare(pages.currentIndex, 3);
            // Monday 10 to Sunday 16 March; today (Friday 14) is chosen, so it carries the card, not the circle.
            const days = ["10", "11", "12", "13", "14", "15", "16"];
            const initials = ["M", "T", "W", "T", "F", "S", "S"];
            for (let i = 0; i < 7; ++i) {
                const key = "2025-03-" + days[i];
                compare(textOf(home, "initial-" + key), initials[i], key);
                compare(textOf(home, "number-" + key), days[i], key);
            }
            verify(findChild(home, "day-2025-02-17"), "the first week starts three weeks back");
            verify(!findChild(home, "day-2025-03-17"), "no day after this week");
            tryCompare(findChild(home, "selection-2025-03-14"), "opacity", 1, WaitCeiling.ms);
            compare(findChild(home, "todayMark-2025-03-14").opacity, 0);
        }

        function test_choosingADay_data() {
            return [
                { tag: "earlier this week", key: "2025-03-12" },
                { tag: "later this week", key: "2025-03-16" },
                { tag: "three weeks back", key: "2025-02-17" }
            ];
        }

        function test_choosingADay(data) {
            const home = openHome();
            const pages = findChild(home, "weekPages");
            const week = data.key < "2025-03-10" ? 0 : 3;
            pages.currentIndex = week;
            const cell = findChild(home, "day-" + data.key);
            tryVerify(() => {
                const at = cell.mapToItem(root, 0, 0);
                return !isPolishScheduled(cell.parent) && at.x >= 0 && at.x + cell.width <= root.width;
            }, WaitCeiling.ms);
            mouseClick(cell);

            compare(rig.dashboard.selectedDayKey, data.key);
            compare(Qt.formatDate(rig.foodLogs.selectedDate, "yyyy-MM-dd"), data.key);
            tryCompare(findChild(home, "selection-" + data.key), "opacity", 1, WaitCeiling.ms);
            tryCompare(findChild(home, "selection-2025-03-14"), "opacity", 0, WaitCeiling.ms);
            tryCompare(findChild(home, "todayMark-2025-03-14"), "opacity", 1, WaitCeiling.ms);
            tryVerify(() => rig.requestCount("GET", "/meals") === 1, WaitCeiling.ms);
            compare(rig.haptics(), ["impact:Medium"]);

            // The same day again only plays the haptic; swiping the strip changes nothing chosen.
            mouseClick(findChild(home, "day-" + data.key));
            compare(rig.haptics().length, 2);
            pages.currentIndex = 1;
            compare(rig.dashboard.selectedDayKey, data.key);
            tryVerify(() => rig.nothingInFlight(), WaitCeiling.ms);
            compare(rig.requestCount("GET", "/meals"), 1);
        }

        // ---- The meal cards ----

        function test_mealCard_data() {
            const chicken = Meals.food(11, "grilled CHICKEN breast", "g-1", {});
            const rice = Meals.food(12, "rice", "g-1", {});
            const lunch = Meals.meal("2025-03-14T14:23:50", [chicken, rice], [512, 30, 45.26, 12.0],
                                     ["https://photos.test/a.jpg", "not a url", "https://photos.test/c.jpg"]);
            const noPhotos = Meals.meal("2025-03-14 09:05:00", [Meals.food(13, "rice", "g-2", {})],
                                        [206, 4.25, 44.5, 0.45]);
            const noFoods = Meals.meal("2025-03-14T08:00:00", [], [0, 0, 0, 0], []);
            return [
                { tag: "first meal", meals: [lunch], index: 0, title: "Meal 1", time: "14:23",
                  totals: ["512", "30", "45.3", "12"], foods: ["Grilled Chicken Breast", "Rice"],
                  photos: ["https://photos.test/c.jpg", "https://photos.test/a.jpg"], actions: true, waiting: "" },
                { tag: "time with a space, printf tenths, no photo list", meals: [noPhotos], index: 0,
                  title: "Meal 1", time: "09:05", totals: ["206", "4.2", "44.5", "0.5"], foods: ["Rice"], photos: [],
                  actions: true, waiting: "" },
                { tag: "fifth meal, time not readable",
                  meals: [lunch, lunch, lunch, lunch, Meals.meal("yesterday", [rice], [1, 2, 3, 4], [])], index: 4,
                  title: "Meal 5", time: "yesterday", totals: ["1", "2", "3", "4"], foods: ["Rice"], photos: [],
                  actions: true, waiting: "" },
                { tag: "being analysed", meals: [lunch, "loading"], index: 1, title: "Meal 2", time: "",
                  totals: null, foods: [], photos: null, actions: false, waiting: "Loading your meal..." },
                { tag: "being added to", meals: [lunch, noPhotos], adding: 0, index: 0, title: "Meal 1",
                  time: "14:23", totals: ["512", "30", "45.3", "12"], foods: ["Grilled Chicken Breast", "Rice"],
                  photos: ["https://photos.test/c.jpg", "https://photos.test/a.jpg"], actions: true, waiting: "Adding food to meal..." },
                { tag: "another meal being added to", meals: [lunch, noPhotos], adding: 0, index: 1,
                  title: "Meal 2", time: "09:05", totals: ["206", "4.2", "44.5", "0.5"], foods: ["Rice"], photos: [],
                  actions: true, waiting: "" },
                { tag: "no foods", meals: [noFoods], index: 0, title: "Meal 1", time: "08:00",
                  totals: ["0", "0", "0", "0"], foods: [], photos: [], actions: false, waiting: "" }
            ];
        }

        function test_mealCard(data) {
            rig.setMeals(data.meals);
            if (data.adding !== undefined)
                rig.foodLogs.loadingFoodMealIndex = data.adding;
            const home = openHome();
            const card = cardOnScreen(home, data.index);

            compare(textOf(card, "mealTitle"), data.title);
            compare(textOf(card, "mealTime"), data.time);
            compare(shown(card, "mealMenuButton" + data.index), data.actions);
            compare(shown(card, "mealWaiting"), data.waiting !== "");
            if (data.waiting !== "")
                compare(textOf(card, "mealWaitingText"), data.waiting);

            const strip = findChild(card, "photoStrip");
            compare(strip.visible, data.photos !== null);
            compare(shown(card, "mealTotals"), data.totals !== null);
            compare(shown(card, "mealFoods"), data.totals !== null);
            if (data.totals !== null) {
                const labels = ["Calories", "Protein", "Carbs", "Fat"];
                for (let i = 0; i < 4; ++i) {
                    const column = findChild(card, "total" + i);
                    compare(textOf(column, "value"), data.totals[i], labels[i]);
                    compare(textOf(column, "label"), labels[i]);
                }
            }
            if (data.photos !== null) {
                const sources = [];
                const row = findChild(card, "photoRow");
                for (let i = 0; i < row.children.length; ++i) {
                    if (row.children[i].source !== undefined)
                        sources.push(row.children[i].source);
                }
                compare(sources, data.photos);
                verify(findChild(card, "addTile").visible);
            }
            for (let i = 0; i < data.foods.length; ++i)
                compare(textOf(findChild(card, "foodRow" + data.index + "_" + i), "foodName"), data.foods[i]);
            verify(!findChild(card, "foodRow" + data.index + "_" + data.foods.length));
            if (data.tag === "first meal")
                snapshot("home_meal_card");
        }

        // The add tile makes the meal the next log's target and opens the add menu; a meal without foods offers
        // nothing.
        function test_addTile_data() {
            return [
                { tag: "a meal", foods: [Meals.food(1, "egg", "g-egg", {})], group: "g-egg", opens: true },
                { tag: "a meal without foods", foods: [], group: null, opens: false }
            ];
        }

        function test_addTile(data) {
            rig.setMeals([Meals.simple("g-first", [1, 0, 0, 0]),
                          Meals.meal("2025-03-14T10:00:00", data.foods, [1, 0, 0, 0])]);
            const home = openHome();
            mouseClick(findChild(findChild(home, "mealCard1"), "addTile"));
            compare(rig.foodLogs.expandedPlusButton, data.opens);
            compare(rig.foodLogs.addingFoodMealGroup ?? null, data.group);
            compare(rig.foodLogs.addingFoodMealIndex ?? null, data.opens ? 1 : null);
        }

        // A food row opens the editor for the first food with its id; the menu's "Delete" sends the deletion and the
        // card goes once the backend confirms it.
        function test_foodRowsAndTheMenu() {
            const twins = [Meals.food(7, "first twin", "g-t", { "calories": 100 }),
                           Meals.food(7, "second twin", "g-t", { "calories": 200 })];
            rig.setMeals([Meals.meal("2025-03-14T10:00:00", twins, [300, 0, 0, 0])]);
            const home = openHome();
            mouseClick(findChild(home, "foodRow0_1"));
            const stack = home.stack;
            tryVerify(() => stack.depth === 2 && !stack.busy, WaitCeiling.ms);
            compare(stack.currentItem.objectName, "foodEditor");
            compare(stack.currentItem.foodIndex, 0);
            compare(textOf(stack.currentItem, "editorFoodName"), "First Twin");
            mouseClick(findChild(stack.currentItem, "editorBack"));
            tryVerify(() => stack.depth === 1 && !stack.busy, WaitCeiling.ms);

            mouseClick(findChild(home, "mealMenuButton0"));
            const save = findChild(root.Overlay.overlay, "saveMealItem");
            const remove = findChild(root.Overlay.overlay, "deleteMealItem");
            compare(save.text, "Save");
            compare(remove.text, "Delete");
            tryVerify(() => remove.visible && remove.opacity === 1, WaitCeiling.ms);
            mouseClick(remove);
            tryVerify(() => rig.requestCount("DELETE", "/meal") === 1, WaitCeiling.ms);
            compare(rig.lastBody("DELETE", "/meal").group_id, "g-t");
            tryVerify(() => !findChild(home, "mealCard0"), WaitCeiling.ms);
            verify(shown(home, "emptyMeals"));
        }
    }
}
