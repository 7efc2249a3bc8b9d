import QtQuick
import QtQuick.Controls
import QtTest
import Platewise.Dashboard
import PlatewiseTest
import "Meals.js" as Meals
import "../../fakes/WheelTurn.js" as WheelTurn

// The food editor, opened from a meal card's food row on the home screen and read back from what it shows: the
// header, the servings display and its steps, the four tiles and when "Save" shows; its layout in the 390 x 844
// window; and the picker sheet of each tile (its wheel's first and last rows, where it opens, what "Save" stores,
// and that a sheet dismissed after a turn opens afresh).
Item {
    id: root

    width: 390
    height: 844

    Component {
        id: homeHost

        HomeHost {}
    }

    TestCase {
        id: test
        name: "FoodEditor"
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

        // The home screen with one meal of that one food, and the editor opened from its row.
        function openEditor(values, name) {
            const food = Meals.food(41, name ?? "boiled EGG", "g-egg", values);
            rig.setMeals([Meals.meal("2025-03-14T08:00:00", [food], [0, 0, 0, 0])]);
            const home = createTemporaryObject(homeHost, root);
            verify(home);
            waitForRendering(home);
            mouseClick(findChild(home, "foodRow0_0"));
            tryVerify(() => home.stack.depth === 2 && !home.stack.busy, WaitCeiling.ms);
            const editor = home.stack.currentItem;
            compare(editor.objectName, "foodEditor");
            waitForRendering(editor);
            return editor;
        }

        function tap(editor, name) {
            const item = findChild(editor, name);
            verify(item, name);
            mouseClick(item);
        }

        function tileValue(editor, tile) {
            return findChild(findChild(editor, tile), "tileValue").text;
        }

        function shown(parent, name) {
            const item = findChild(parent, name);
            return item !== null && item.visible;
        }

        // ---- What the editor shows for a food, and after steps of the servings ----

        function test_values_data() {
            const egg = { "servings": 2, "calories": 300, "protein": 20.5, "fats": 8, "carbohydrates": 31 };
            return [
                { tag: "two servings", food: egg, steps: [], servings: "2", denominator: 0, minus: true,
                  tiles: ["300", "20.5g", "8g", "31g"], save: false },
                { tag: "two servings, one step up", food: egg, steps: ["servingsPlus"], servings: "2.5",
                  denominator: 0, minus: true, tiles: ["375", "25.6g", "10g", "38.8g"], save: true },
                { tag: "a step up and back keeps a value rounded to tenths",
                  food: { "servings": 1, "calories": 100, "protein": 12.34, "fats": 2, "carbohydrates": 3 },
                  steps: ["servingsPlus", "servingsMinus"], servings: "1", denominator: 0, minus: true,
                  tiles: ["100", "12.3g", "2g", "3g"], save: true },
                { tag: "a step up and back to the stored values",
                  food: { "servings": 1, "calories": 100, "protein": 12.3, "fats": 2, "carbohydrates": 3 },
                  steps: ["servingsPlus", "servingsMinus"], servings: "1", denominator: 0, minus: true,
                  tiles: ["100", "12.3g", "2g", "3g"], save: false },
                { tag: "half a serving", food: { "servings": 0.5, "calories": 120, "protein": 6, "fats": 5,
                                                 "carbohydrates": 1 },
                  steps: [], servings: "", denominator: 2, minus: true, tiles: ["120", "6g", "5g", "1g"],
                  save: false },
                { tag: "half a serving, one step down",
                  food: { "servings": 0.5, "calories": 120, "protein": 6, "fats": 5, "carbohydrates": 1 },
                  steps: ["servingsMinus"], servings: "0", denominator: 0, minus: false,
                  tiles: ["0", "0g", "0g", "0g"], save: true },
                { tag: "a quarter", food: { "servings": 0.25, "calories": 40 }, steps: [], servings: "",
                  denominator: 4, minus: false, tiles: ["40", "0g", "0g", "0g"], save: false },
                { tag: "a quarter: a tap on the square in the minus's place does nothing",
                  food: { "servings": 0.25, "calories": 40, "protein": 6 }, steps: ["servingsMinus"], servings: "",
                  denominator: 4, minus: false, tiles: ["40", "6g", "0g", "0g"], save: false },
                { tag: "a third", food: { "servings": 0.33, "calories": 40 }, steps: [], servings: "",
                  denominator: 3, minus: true, tiles: ["40", "0g", "0g", "0g"], save: false },
                { tag: "0.333", food: { "servings": 0.333 }, steps: [], servings: "0.3", denominator: 0,
                  minus: true, tiles: ["0", "0g", "0g", "0g"], save: false },
                { tag: "0.75", food: { "servings": 0.75 }, steps: [], servings: "0.8", denominator: 0,
                  minus: true, tiles: ["0", "0g", "0g", "0g"], save: false },
                { tag: "1.25 as printf writes it", food: { "servings": 1.25, "protein": 0.25 }, steps: [],
                  servings: "1.2", denominator: 0, minus: true, tiles: ["0", "0.2g", "0g", "0g"], save: false },
                { tag: "three", food: { "servings": 3.0 }, steps: [], servings: "3", denominator: 0, minus: true,
                  tiles: ["0", "0g", "0g", "0g"], save: false },
                { tag: "no servings: plus does nothing", food: { "calories": 80, "protein": 4 },
                  steps: ["servingsPlus"], servings: "0.0", denominator: 0, minus: false,
                  tiles: ["80", "4g", "0g", "0g"], save: false }
            ];
        }

        function test_values(data) {
            const editor = openEditor(data.food);
            for (const step of data.steps)
                tap(editor, step);

            // What the display shows, the fraction as "1/4", and that it shows only that.
            const display = findChild(editor, "servingsDisplay");
            const fraction = shown(display, "servingsFraction");
            compare(fraction ? "1/" + findChild(display, "fractionDenominator").text
                             : findChild(display, "servingsText").text,
                    data.denominator > 0 ? "1/" + data.denominator : data.servings, "servings shown");
            compare(fraction, data.denominator > 0);
            compare(shown(display, "servingsText"), data.denominator === 0);
            compare(shown(editor, "servingsMinusSymbol"), data.minus);
            compare(shown(editor, "servingsMinusPlaceholder"), !data.minus);

            const tiles = ["caloriesTile", "proteinTile", "fatsTile", "carbsTile"];
            const labels = ["Calories", "Protein", "Fats", "Carbs"];
            for (let i = 0; i < 4; ++i) {
                compare(tileValue(editor, tiles[i]), data.tiles[i], labels[i]);
                compare(findChild(findChild(editor, tiles[i]), "tileLabel").text, labels[i]);
            }
            compare(shown(editor, "editorSave"), data.save);
            compare(rig.requestCount("PUT", "/meal/food"), 0);
        }

        // A food no longer at the editor's positions (its meal went) leaves only a way back.
        function test_aFoodThatIsGoneLeavesOnlyTheWayBack() {
            const editor = openEditor({ "servings": 1, "calories": 80 });
            tap(editor, "servingsPlus");
            verify(shown(editor, "editorSave"));
            rig.setMeals([]);
            verify(!shown(editor, "editorDetails"));
            verify(!shown(editor, "editorSaveArea"));
            verify(shown(editor, "editorGoneBack"));
            mouseClick(findChild(editor, "editorGoneBack"));
            tryVerify(() => editor.StackView.view === null || editor.StackView.view.depth === 1, WaitCeiling.ms);
            compare(rig.requestCount("PUT", "/meal/food"), 0);
        }

        // ---- The layout in the window ----

        function itemRect(item) {
            const at = item.mapToItem(root, 0, 0);
            return { top: at.y, bottom: at.y + item.height, left: at.x, right: at.x + item.width };
        }

        function test_layout_data() {
            return [
                { tag: "no photo, short texts", name: "boiled EGG", values: { "servings": 1,
                                                                             "serving_size": "1 LARGE" },
                  shownName: "Boiled Egg", shownServing: " 1 Large", wraps: false, fits: true },
                { tag: "no serving size", name: "toast", values: { "servings": 1 }, shownName: "Toast",
                  shownServing: " ", wraps: false, fits: true },
                { tag: "photo, a name and a serving size too long for one line", name: "overnight oats with berries",
                  values: { "servings": 1, "serving_size": "1 large (50 g)",
                            "image_url": "https://photos.test/oats.jpg" },
                  shownName: "Overnight Oats With Berries", shownServing: " 1 Large (50 G)", wraps: true,
                  fits: true
                },
                { tag: "photo, long name and serving size", name: "overnight oats with berries and honey",
                  values: { "servings": 1, "serving_size": "1 large (50 g) bowl with toppings",
                            "image_url": "https://photos.test/oats.jpg" },
                  shownName: "Overnight Oats With Berries And Honey",
                  shownServing: " 1 Large (50 G) Bowl With Toppings", wraps: true, fits: false },
                { tag: "photo, one long word", name: "supercalifragilisticexpialidociousporridgewithcream",
                  values: { "servings": 1, "serving_size": "1 Large (50 g)",
                            "image_url": "https://photos.test/oats.jpg" },
                  shownName: "Supercalifragilisticexpialidociousporridgewithcream", shownServing: " 1 Large (50 G)",
                  wraps: true, fits: true }
            ];
        }

        function test_layout(data) {
            const editor = openEditor(data.values, data.name);
            tap(editor, "servingsPlus");
            verify(shown(editor, "editorSave"));
            snapshot("food_editor_" + data.tag.replace(/[^a-z]+/g, "_"));

            // The header: every text whole and inside the window, the serving size clear of the meal's title.
            const header = findChild(editor, "editorHeader");
            compare(findChild(header, "editorFoodName").text, data.shownName);
            compare(findChild(header, "editorMealTitle").text, "Meal 1");
            compare(findChild(header, "editorServingTitle").text, "Serving Size");
            compare(findChild(header, "editorServingSize").text, data.shownServing);
            for (const name of ["editorFoodName", "editorMealTitle", "editorServingTitle", "editorServingSize"]) {
                const text = findChild(header, name);
                verify(!text.truncated, name);
                verify(text.contentWidth <= text.width + 0.5, name + " fits its width");
                const box = itemRect(text);
                verify(box.left >= 0 && box.right <= root.width, name + " lies in the window");
            }
            // Side by side, or the serving size on a line of its own under the name; never over each other.
            const meal = itemRect(findChild(header, "editorMealTitle"));
            const serving = itemRect(findChild(header, "editorServingTitle"));
            compare(header.wrapped, data.wraps);
            verify(data.wraps ? serving.top >= itemRect(findChild(header, "editorFoodName")).bottom
                              : meal.right < serving.left);

            // Everything lies above "Save", which has its own 70-point area at the bottom, inside the window. Only
            // details taller than the whole window scroll, and then only above that area.
            const details = findChild(editor, "editorDetails");
            compare(details.interactive, !data.fits, "the details scroll");
            if (!data.fits) {
                details.contentY = details.contentHeight - details.height;
                verify(itemRect(details).bottom <= itemRect(findChild(editor, "editorSaveArea")).top);
            }
            const area = itemRect(findChild(editor, "editorSaveArea"));
            compare(area.bottom - area.top, 70);
            verify(area.bottom <= root.height);
            const save = itemRect(findChild(editor, "editorSave"));
            verify(save.top >= area.top && save.bottom <= area.bottom);
            const onScreen = data.fits ? ["editorBack", "editorDelete", "editorHeader"] : [];
            for (const name of onScreen.concat(["caloriesTile", "proteinTile", "fatsTile", "carbsTile",
                                                "editorSources"])) {
                const box = itemRect(findChild(editor, name));
                verify(box.top >= 0, name + " below the window's top");
                verify(box.bottom <= area.top, name + " above the save area");
            }
        }

        // ---- The picker sheets ----

        function wheel() {
            return findChild(root.Overlay.overlay, "macroWheel");
        }

        // The sheet has risen and come to rest (it springs into place), so a drag on its wheel stays on its rows.
        function waitForSheet() {
            tryVerify(() => wheel() !== null && wheel().visible, WaitCeiling.ms);
            let last = NaN;
            let still = 0;
            tryVerify(() => {
                const y = wheel().mapToItem(root, 0, 0).y;
                still = y === last ? still + 1 : 0;
                last = y;
                return still >= 3 && y < root.height;
            }, WaitCeiling.ms);
        }

        function dragSheetDown() {
            const x = root.width / 2;
            let y = root.height / 2 + 8;
            mousePress(root, x, y);
            for (let i = 0; i < 20; ++i) {
                y += 15;
                mouseMove(root, x, y, 16, Qt.LeftButton);
            }
            mouseRelease(root, x, y);
            tryVerify(() => wheel() === null || !wheel().visible, WaitCeiling.ms);
        }

        function test_pickerSheets_data() {
            return [
                { tag: "calories", tile: "caloriesTile", last: 3000, opensOn: 300, turn: 3, stored: "303" },
                { tag: "protein", tile: "proteinTile", last: 250, opensOn: 21, turn: -2, stored: "19g" },
                { tag: "fats", tile: "fatsTile", last: 250, opensOn: 8, turn: 2, stored: "10g" },
                { tag: "carbs", tile: "carbsTile", last: 250, opensOn: 0, turn: 4, stored: "4g" }
            ];
        }

        function test_pickerSheets(data) {
            const editor = openEditor({ "servings": 2, "calories": 300, "protein": 20.5, "fats": 8 });
            const before = tileValue(editor, data.tile);

            // Turned, then dragged away: nothing stored, and the next opening starts from the edited value again.
            tap(editor, data.tile);
            waitForSheet();
            compare(wheel().count, data.last + 1);
            compare(wheel().textAt(0), "0");
            compare(wheel().textAt(wheel().count - 1), String(data.last));
            tryCompare(wheel(), "currentIndex", data.opensOn, WaitCeiling.ms);
            WheelTurn.turn(test, wheel(), data.turn);
            compare(wheel().currentIndex, data.opensOn + data.turn);
            dragSheetDown();
            compare(tileValue(editor, data.tile), before);
            verify(!shown(editor, "editorSave"));

            tap(editor, data.tile);
            waitForSheet();
            tryCompare(wheel(), "currentIndex", data.opensOn, WaitCeiling.ms);
            if (data.tag === "calories")
                snapshot("food_editor_picker");

            // Turned and saved: the tile shows the whole number and "Save" comes.
            WheelTurn.turn(test, wheel(), data.turn);
            mouseClick(findChild(root.Overlay.overlay, "pickerSave"));
            tryVerify(() => wheel() === null || !wheel().visible, WaitCeiling.ms);
            compare(tileValue(editor, data.tile), data.stored);
            verify(shown(editor, "editorSave"));
        }

        // A value beyond the wheel's last row stays as it is when "Save" is tapped without a turn; an absent value
        // opens on 0, and storing 0 is a change.
        function test_pickerKeepsAValueBeyondItsRows() {
            const editor = openEditor({ "servings": 1, "protein": 300 });
            tap(editor, "proteinTile");
            tryVerify(() => wheel() !== null && wheel().visible, WaitCeiling.ms);
            mouseClick(findChild(root.Overlay.overlay, "pickerSave"));
            tryVerify(() => wheel() === null || !wheel().visible, WaitCeiling.ms);
            compare(tileValue(editor, "proteinTile"), "300g");
            verify(!shown(editor, "editorSave"));

            tap(editor, "caloriesTile");
            tryVerify(() => wheel() !== null && wheel().visible, WaitCeiling.ms);
            tryCompare(wheel(), "currentIndex", 0, WaitCeiling.ms);
            mouseClick(findChild(root.Overlay.overlay, "pickerSave"));
            tryVerify(() => wheel() === null || !wheel().visible, WaitCeiling.ms);
            compare(tileValue(editor, "caloriesTile"), "0");
            verify(shown(editor, "editorSave"));
        }

        // "Save" sends the edited values and closes at once; the card shows them once the backend confirms.
        function test_saveSendsTheEditedValues() {
            const editor = openEditor({ "servings": 2, "calories": 300, "protein": 20.5 });
            tap(editor, "servingsPlus");
            tap(editor, "editorSave");
            tryVerify(() => rig.requestCount("PUT", "/meal/food") === 1, WaitCeiling.ms);
            const body = rig.lastBody("PUT", "/meal/food");
            compare(body.log_id, 41);
            compare(body.servings, 2.5);
            compare(body.calories, 375);
            compare(body.protein, 25.6);
            compare(body.fats, 0);
            compare(body.carbohydrates, 0);
            tryVerify(() => rig.nothingInFlight(), WaitCeiling.ms);
        }
    }
}
