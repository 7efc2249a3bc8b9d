import QtQuick
import QtTest
import PlatewiseTest

// What the weight screens' tests share: reading what a screen shows (sheets included), typing into the entry sheet
// and keeping pictures. The runner's rig is the context property "rig".
TestCase {
    when: windowShown

    // Every object under `item` for which `accepts` holds, in tree order; a popup's content is searched too.
    function allMatching(item, accepts) {
        const found = [];
        const walk = object => {
            if (!object)
                return;
            if (accepts(object))
                found.push(object);
            if (object.children !== undefined) {
                for (let i = 0; i < object.children.length; ++i)
                    walk(object.children[i]);
                for (let i = 0; i < object.resources.length; ++i)
                    walk(object.resources[i]);
            } else if (object.contentItem) {
                walk(object.contentItem);
            }
        };
        walk(item);
        return found;
    }

    function allNamed(item, name) {
        return allMatching(item, object => object.objectName === name);
    }

    // The texts of the shown items named `name`, in tree order.
    function shownTexts(item, name) {
        return allNamed(item, name).filter(shown => shown.visible).map(shown => shown.text);
    }

    function shownCount(item, name) {
        return allNamed(item, name).filter(shown => shown.visible).length;
    }

    // The one shown item named `name`, or null.
    function shownItem(item, name) {
        const items = allNamed(item, name).filter(shown => shown.visible);
        return items.length > 0 ? items[0] : null;
    }

    function snapshot(root, name) {
        const path = rig.screenshotPath(name);
        if (path !== "")
            grabImage(root).save(path);
    }

    // Types `text` key by key into the entry sheet's field once it has the keyboard.
    function typeWeight(sheet, text) {
        const field = findChild(sheet.contentItem, "weightField");
        tryVerify(() => field.activeFocus, WaitCeiling.ms);
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i]);
        return field;
    }

    function tapIn(parentItem, name) {
        const item = shownItem(parentItem, name);
        verify(item, name + " is shown");
        mouseClick(item);
    }

    // Waits until `item` stands still on screen (a sheet rises with a spring): its place is the same at three polls
    // in a row.
    function waitUntilStill(item) {
        let last = null;
        let still = 0;
        tryVerify(() => {
            const place = item.mapToItem(null, 0, 0);
            still = last && Math.abs(place.x - last.x) < 0.01 && Math.abs(place.y - last.y) < 0.01 ? still + 1 : 0;
            last = place;
            return still >= 2;
        }, WaitCeiling.ms);
    }

    // The rows a wheel shows, top to bottom: {text, dimmed}, judged by the row's colour against `dimmedColor`.
    function wheelRows(wheel, dimmedColor) {
        // A row is a text with its index in the wheel.
        const rows = allMatching(wheel.contentItem, object => typeof object.text === "string"
                                 && typeof object.index === "number").filter(row => {
            if (!row.visible)
                return false;
            const centre = row.mapToItem(wheel, row.width / 2, row.height / 2);
            return centre.y >= 0 && centre.y <= wheel.height;
        });
        rows.sort((a, b) => a.mapToItem(wheel, 0, 0).y - b.mapToItem(wheel, 0, 0).y);
        // Compared as "#AARRGGBB": a translucent colour does not survive the round trip through 8-bit channels exactly.
        return rows.map(row => ({ text: row.text, dimmed: String(row.color) === String(dimmedColor) }));
    }
}
