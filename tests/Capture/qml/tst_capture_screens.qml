import QtQuick
import QtQuick.Controls
import QtTest
import Platewise.Capture
import PlatewiseTest

// The capture screens read back from what they show, driven by taps and logging against the loopback backend: the
// capture screen in each mode, the shutter and the photo preview, the barcode result card, the voice input in each
// of its states and refusals, and the text sheet; and that each sheet opened a second time starts afresh.
Item {
    id: root

    width: 390
    height: 844

    Component {
        id: addFoodView

        AddFoodView {
            width: root.width
            height: root.height
            services: rig.services
            foodLogs: rig.foodLogs
        }
    }

    Component {
        id: inputTextView

        InputTextView {
            width: root.width
            height: root.height
            services: rig.services
            foodLogs: rig.foodLogs
        }
    }

    // The two sheets as the signed-in shell presents them, bound both ways to their flags.
    Component {
        id: sheets

        Item {
            AddFoodSheet {
                services: rig.services
                foodLogs: rig.foodLogs
                shown: rig.foodLogs.addingFood
                onDismissed: rig.foodLogs.addingFood = false
            }

            InputTextSheet {
                services: rig.services
                foodLogs: rig.foodLogs
                shown: rig.foodLogs.addingFoodTextInput
                onDismissed: rig.foodLogs.addingFoodTextInput = false
            }
        }
    }

    TestCase {
        name: "CaptureScreens"
        when: windowShown

        function snapshot(name) {
            const path = rig.screenshotPath(name);
            if (path !== "")
                grabImage(root).save(path);
        }

        function init() {
            rig.refuseVoice("");
        }

        function cleanup() {
            rig.foodLogs.addingFood = false;
            rig.foodLogs.addingFoodTextInput = false;
            compare(rig.unexpectedRequests(), "");
        }

        function shown(parent, name) {
            const item = findChild(parent, name);
            return item !== null && item.visible;
        }

        // Opens the capture screen in a mode, with its camera mounted and showing the meal.
        function openCapture(mode) {
            rig.foodLogs.selectedView = mode;
            rig.foodLogs.addingFood = true;
            const screen = createTemporaryObject(addFoodView, root);
            verify(screen);
            compare(screen.model.camera, null); // black for the first moment
            rig.advanceClock(10);
            verify(screen.model.camera !== null);
            rig.showMeal();
            waitForRendering(screen);
            return screen;
        }

        // ---- The capture screen's modes ----

        function test_modes_data() {
            return [
                { tag: "Scan Food", mode: 0, tap: true, buttons: true, frame: false, voice: false },
                { tag: "Barcode", mode: 2, tap: true, buttons: false, frame: true, voice: false },
                { tag: "Voice", mode: 3, tap: true, buttons: false, frame: false, voice: true },
                { tag: "any other value, as Scan Food", mode: 1, tap: false, buttons: true, frame: false,
                  voice: false }
            ];
        }

        function test_modes(data) {
            const screen = openCapture(data.tap ? 0 : data.mode);
            if (data.tap)
                mouseClick(findChild(screen, "modeTile" + data.mode));
            compare(rig.foodLogs.selectedView, data.mode);

            compare(shown(screen, "captureButtons"), data.buttons);
            compare(shown(screen, "shutter"), data.buttons);
            compare(shown(screen, "photoLibrary"), data.buttons);
            compare(shown(screen, "scanFrame"), data.frame);
            compare(shown(screen, "voiceInput"), data.voice);

            // Every tile, its title, its glow ("Voice" never glows) and its outline, opaque only when chosen.
            const tiles = [[0, "Scan Food", true], [2, "Barcode", true], [3, "Voice", false]];
            for (const [view, title, glows] of tiles) {
                const tile = findChild(screen, "modeTile" + view);
                verify(tile.visible, title);
                compare(findChild(tile, "tileTitle").text, title);
                compare(findChild(tile, "tileGlow").visible, glows, title + " glow");
                // A mode no tile sets chooses no tile.
                const alpha = findChild(tile, "tileOutline").border.color.a;
                fuzzyCompare(alpha, view === data.mode ? 1 : 0.25, 0.01, title + " outline");
            }
            if (data.mode === 2)
                snapshot("capture_barcode");
            if (data.mode === 3)
                snapshot("capture_voice");
        }

        // Without a camera the screen says so, and what the mode offers without one, in the mode tapped.
        function test_withoutACamera_data() {
            return [
                { tag: "Scan Food", mode: 0, text: "No camera found. You can still pick a photo." },
                { tag: "Barcode", mode: 2, text: "No camera found. Scanning a barcode needs one." },
                { tag: "Voice", mode: 3, text: "" }
            ];
        }

        function test_withoutACamera(data) {
            rig.setCameraPresent(false);
            rig.foodLogs.selectedView = 0;
            rig.foodLogs.addingFood = true;
            const screen = createTemporaryObject(addFoodView, root);
            verify(screen);
            rig.advanceClock(10);
            verify(screen.model.camera !== null);
            rig.setCameraPresent(true);
            mouseClick(findChild(screen, "modeTile" + data.mode));
            compare(rig.foodLogs.selectedView, data.mode);
            compare(shown(screen, "noCamera"), data.text !== "");
            if (data.text !== "")
                compare(findChild(screen, "noCamera").text, data.text);
            if (data.mode === 2) {
                compare(shown(screen, "photoLibrary"), false);
                waitForRendering(screen);
                snapshot("capture_barcode_no_camera");
            }
        }

        // ---- A photo: the shutter, the preview and the log ----

        function test_shutterTakesThePhotoOnReleaseAndItIsLogged() {
            const screen = openCapture(0);
            const photos = rig.photoLogs();
            snapshot("capture_scan_food");

            // Held down, the disc shrinks; nothing is taken until the finger lifts.
            const shutter = findChild(screen, "shutter");
            const disc = findChild(shutter, "shutterDisc");
            const haptics = rig.haptics().length;
            mousePress(shutter);
            tryCompare(disc, "width", 50, WaitCeiling.ms);
            compare(rig.photoRequests(), 0);
            compare(rig.haptics().length, haptics);
            const outlines = rig.outlines();
            mouseRelease(shutter);
            compare(rig.photoRequests(), 1);
            compare(rig.haptics()[rig.haptics().length - 1], "impact:Medium");
            tryCompare(disc, "width", 60, WaitCeiling.ms);

            // The preview replaces the camera, the tiles and the buttons.
            tryVerify(() => screen.model.showPreview, WaitCeiling.ms);
            verify(shown(screen, "photoPreview"));
            verify(!shown(screen, "modeTile0"));
            verify(!shown(screen, "captureButtons"));
            verify(!shown(screen, "cameraPreview"));
            tryVerify(() => rig.outlines() === outlines + 1, WaitCeiling.ms);
            verify(screen.model.hasPreviewImage);
            const window = findChild(screen, "outlineWindow");
            tryVerify(() => window.width >= root.width * 0.4, WaitCeiling.ms); // half-way through the sweep, for the picture
            snapshot("capture_outline_preview");

            rig.advanceClock(2000);
            compare(rig.foodLogs.addingFood, false);
            compare(rig.features()[rig.features().length - 1], "take_photo");
            tryVerify(() => rig.photoLogs() === photos + 1, WaitCeiling.ms);
        }

        function test_libraryPhotoIsLogged() {
            const screen = openCapture(0);
            const photos = rig.photoLogs();
            const outlines = rig.outlines();
            screen.model.pickPhoto(rig.libraryPhoto());
            verify(screen.model.showPreview);
            tryVerify(() => rig.outlines() === outlines + 1, WaitCeiling.ms);
            rig.advanceClock(2000);
            compare(rig.foodLogs.addingFood, false);
            compare(rig.features()[rig.features().length - 1], "select_photo");
            tryVerify(() => rig.photoLogs() === photos + 1, WaitCeiling.ms);
        }

        // ---- The barcode result card ----

        // Scans the code in the "Barcode" mode and returns the card that opens over the camera.
        function scan(screen) {
            mouseClick(findChild(screen, "modeTile2"));
            rig.showBarcode("4006381333931"); // its photo is taken at once
            tryVerify(() => screen.model.barcodeCard !== null, WaitCeiling.ms);
            const sheet = findChild(screen, "barcodeCardSheet");
            tryVerify(() => sheet.opened, WaitCeiling.ms);
            const card = findChild(screen, "barcodeCard");
            verify(card);
            return card;
        }

        function test_barcodeCard_data() {
            return [
                { tag: "opened", steps: [], count: "1", label: "serving", dimmed: true, end: "cardCancel" },
                { tag: "minus at one", steps: ["servingsMinus"], count: "1", label: "serving", dimmed: true,
                  end: "cardCancel" },
                { tag: "plus", steps: ["servingsPlus"], count: "2", label: "servings", dimmed: false,
                  end: "cardLogButton", logged: "2 servings of Oat Drink (250 ml each)" },
                { tag: "plus then minus", steps: ["servingsPlus", "servingsMinus"], count: "1", label: "serving",
                  dimmed: true, end: "cardLogButton", logged: "1 serving of Oat Drink (250 ml each)" },
                { tag: "three", steps: ["servingsPlus", "servingsPlus"], count: "3", label: "servings",
                  dimmed: false, end: "cardCancel" }
            ];
        }

        function test_barcodeCard(data) {
            const screen = openCapture(0);
            const card = scan(screen);
            compare(findChild(card, "productName").text, "Oat Drink");
            compare(findChild(card, "productServingSize").text, "Per 250 ml");
            compare(findChild(card, "cardLogLabel").text, "Log Meal");
            compare(findChild(card, "cardCancel").text, "Cancel");
            for (const step of data.steps)
                mouseClick(findChild(card, step));
            compare(findChild(card, "servingsCount").text, data.count);
            compare(findChild(card, "servingsLabel").text, data.label);
            compare(findChild(card, "servingsMinus").opacity, data.dimmed ? 0.3 : 1);
            if (data.tag === "plus")
                snapshot("capture_barcode_card");

            const texts = rig.loggedTexts().length;
            mouseClick(findChild(card, data.end));
            const sheet = findChild(screen, "barcodeCardSheet");
            tryVerify(() => !sheet.visible, WaitCeiling.ms);
            compare(screen.model.barcodeCard, null);
            if (data.end === "cardLogButton") {
                compare(rig.foodLogs.addingFood, false, "Log Meal closes the capture screen too");
                tryVerify(() => rig.loggedTexts().length === texts + 1, WaitCeiling.ms);
                compare(rig.loggedTexts()[texts], data.logged);
            } else {
                compare(rig.foodLogs.addingFood, true, "Cancel closes only the card");
                compare(rig.loggedTexts().length, texts);
            }
            compare(rig.barcodeLogs(), 0);
        }

        // ---- Voice input ----

        // Runs the steps on the voice view: "mic" taps the microphone (and waits for the recording to start or
        // stop), "say:" and "final:" are heard words, "fail" is a recognition error, "edit:" retypes the field.
        function runVoice(voice, steps) {
            for (const step of steps) {
                if (step === "mic") {
                    const was = voice.model.isRecording;
                    mouseClick(findChild(voice, "micButton"));
                    tryVerify(() => voice.model.isRecording !== was, WaitCeiling.ms);
                } else if (step.startsWith("say:")) {
                    rig.say(step.slice(4), false);
                } else if (step.startsWith("final:")) {
                    rig.say(step.slice(6), true);
                } else if (step === "fail") {
                    rig.failRecognition();
                } else if (step.startsWith("edit:")) {
                    const field = findChild(voice, "voiceTranscriptField");
                    waitForRendering(voice); // laid out as shown, so the tap lands on the field
                    mouseClick(field);
                    verify(field.activeFocus);
                    keyClick(Qt.Key_A, Qt.ControlModifier); // what is typed next replaces the selection
                    const typed = step.slice(5);
                    if (typed === "")
                        keyClick(Qt.Key_Delete);
                    for (const c of typed)
                        keyClick(c);
                }
            }
        }

        function test_voice_data() {
            const idle = "Tap mic to describe your meal";
            const review = "Review or edit, then tap 'Log Meal' to save";
            return [
                { tag: "idle", steps: [], status: idle, recording: false, words: "", field: "", log: false },
                { tag: "listening", steps: ["mic"], status: "Listening…", recording: true, words: "", field: "",
                  log: false },
                { tag: "words while listening", steps: ["mic", "say:two eggs", "say:two eggs and toast"],
                  status: "Listening…", recording: true, words: "two eggs and toast", field: "", log: false },
                { tag: "stopped with words", steps: ["mic", "say:two eggs", "mic"], status: review,
                  recording: false, words: "", field: "two eggs", log: true },
                { tag: "a final result stops", steps: ["mic", "final:oatmeal"], status: review, recording: false,
                  words: "", field: "oatmeal", log: true },
                { tag: "stopped with nothing", steps: ["mic", "mic"], status: idle, recording: false, words: "",
                  field: "", log: false },
                { tag: "an error with nothing heard", steps: ["mic", "fail"],
                  status: "Didn't catch that. Tap the mic to try again.", recording: false, words: "", field: "",
                  log: false },
                { tag: "an error after some words", steps: ["mic", "say:rice", "fail"], status: review,
                  recording: false, words: "", field: "rice", log: true },
                { tag: "a second recording keeps the words until new ones come",
                  steps: ["mic", "say:rice", "mic", "mic"], status: "Listening…", recording: true, words: "rice",
                  field: "", log: false },
                { tag: "the words edited to spaces", steps: ["mic", "say:rice", "mic", "edit:   "],
                  status: review, recording: false, words: "", field: "   ", log: true },
                { tag: "the words deleted", steps: ["mic", "say:rice", "mic", "edit:"], status: review,
                  recording: false, words: "", field: "", log: false }
            ];
        }

        function test_voice(data) {
            const screen = openCapture(3);
            const voice = findChild(screen, "voiceInput");
            verify(voice);
            runVoice(voice, data.steps);

            compare(findChild(voice, "voiceStatus").text, data.status);
            compare(voice.model.isRecording, data.recording);
            compare(shown(voice, "voiceTranscript"), data.words !== "");
            if (data.words !== "")
                compare(findChild(voice, "voiceTranscript").text, data.words);
            compare(shown(voice, "voiceTranscriptField"), data.field !== "");
            if (data.field !== "")
                compare(findChild(voice, "voiceTranscriptField").text, data.field);
            compare(shown(voice, "voiceLogButton"), data.log);
            const mic = findChild(voice, "micButton");
            compare(Qt.colorEqual(mic.color, data.recording ? "#FF3B30" : "white"), true, "microphone colour");
            compare(findChild(mic, "micSymbol").name, data.recording ? "stop.fill" : "mic.fill");
            if (data.tag === "words while listening")
                snapshot("capture_voice_listening");

            // "Log Meal" with nothing but spaces does nothing; otherwise it logs and clears the words.
            if (data.log) {
                const texts = rig.loggedTexts().length;
                mouseClick(findChild(voice, "voiceLogButton"));
                if (data.field.trim() === "") {
                    compare(rig.foodLogs.addingFood, true);
                    verify(shown(voice, "voiceLogButton"));
                } else {
                    compare(rig.foodLogs.addingFood, false);
                    compare(rig.features()[rig.features().length - 1], "voice");
                    compare(findChild(voice, "voiceStatus").text, "Tap mic to describe your meal");
                    verify(!shown(voice, "voiceTranscriptField"));
                    verify(!shown(voice, "voiceLogButton"));
                    tryVerify(() => rig.loggedTexts().length === texts + 1, WaitCeiling.ms);
                    compare(rig.loggedTexts()[texts], data.field.trim());
                }
            }
            if (voice.model.isRecording)
                mouseClick(findChild(voice, "micButton"));
        }

        function test_voiceRefusals_data() {
            return [
                { tag: "no recogniser", refused: "recogniser", status: "Voice input isn't available on this device." },
                { tag: "recogniser busy", refused: "available",
                  status: "Voice input is temporarily unavailable. Check your connection and try again." },
                { tag: "speech refused", refused: "speech",
                  status: "Enable Speech Recognition in Settings to log meals by voice." },
                { tag: "microphone refused", refused: "record",
                  status: "Enable Microphone access in Settings to log meals by voice." },
                { tag: "audio session", refused: "session", status: "Couldn't access the microphone. Please try again." },
                { tag: "microphone does not start", refused: "engine",
                  status: "Couldn't start recording. Please try again." }
            ];
        }

        function test_voiceRefusals(data) {
            rig.refuseVoice(data.refused);
            rig.foodLogs.selectedView = 3;
            rig.foodLogs.addingFood = true;
            const screen = createTemporaryObject(addFoodView, root, {
                "services": data.refused === "recogniser" ? rig.servicesWithoutRecognizer : rig.services
            });
            const voice = findChild(screen, "voiceInput");
            verify(voice);
            waitForRendering(voice);
            mouseClick(findChild(voice, "micButton"));
            tryCompare(findChild(voice, "voiceStatus"), "text", data.status, WaitCeiling.ms);
            verify(!voice.model.isRecording);
            compare(findChild(findChild(voice, "micButton"), "micSymbol").name, "mic.fill");
            verify(!shown(voice, "voiceLogButton"));
        }

        // ---- The text sheet ----

        function openTextSheet() {
            rig.foodLogs.addingFoodTextInput = true;
            const sheet = createTemporaryObject(inputTextView, root);
            verify(sheet);
            tryVerify(() => findChild(sheet, "mealTextField").activeFocus, WaitCeiling.ms);
            return sheet;
        }

        function test_textSheet_data() {
            return [
                { tag: "nothing typed", typed: "", enabled: false, logged: null },
                { tag: "only spaces", typed: "   ", enabled: false, logged: null },
                { tag: "spaces around", typed: "  apple and rice ", enabled: true, logged: "apple and rice" }
            ];
        }

        function test_textSheet(data) {
            const sheet = openTextSheet();
            const field = findChild(sheet, "mealTextField");
            const button = findChild(sheet, "generateButton");
            compare(findChild(sheet, "inputTitle").text, "What did you eat?");
            compare(findChild(sheet, "inputSubtitle").text,
                    "Simply type what you've eaten and our AI will go search for these foods.");
            compare(field.placeholderText, "What did you eat");
            verify(button.visible);
            compare(button.title, "Generate with AI");

            for (const c of data.typed)
                keyClick(c);
            compare(button.isDisabled, !data.enabled);
            if (data.enabled) {
                const at = button.mapToItem(root, button.height / 2, button.height / 2);
                tryVerify(() => grabImage(root).pixel(at.x, at.y).r < 0.5, WaitCeiling.ms, "the enabled look, for the picture");
                snapshot("text_input_sheet");
            }

            // The return key does what the button does.
            const texts = rig.loggedTexts().length;
            keyClick(Qt.Key_Return);
            if (data.logged === null) {
                compare(rig.foodLogs.addingFoodTextInput, true);
                compare(rig.loggedTexts().length, texts);
            } else {
                compare(rig.foodLogs.addingFoodTextInput, false);
                compare(rig.features()[rig.features().length - 1], "write");
                tryVerify(() => rig.loggedTexts().length === texts + 1, WaitCeiling.ms);
                compare(rig.loggedTexts()[texts], data.logged);
            }
        }

        // Out of focus the button goes; a tap on the field brings it back.
        function test_textSheetButtonFollowsTheFocus() {
            const sheet = openTextSheet();
            const field = findChild(sheet, "mealTextField");
            const button = findChild(sheet, "generateButton");
            field.focus = false;
            verify(!button.visible);
            mouseClick(field);
            verify(field.activeFocus);
            verify(button.visible);
        }

        // ---- Sheets opened again ----

        // Each sheet opened a second time shows a fresh screen: an empty text field, the voice mode without the
        // last words, a new barcode card at one serving.
        function test_sheetsStartAfreshWhenOpenedAgain() {
            const host = createTemporaryObject(sheets, root);
            verify(host);

            rig.foodLogs.addingFoodTextInput = true;
            let field = null;
            tryVerify(() => (field = findChild(root.Overlay.overlay, "mealTextField")) !== null && field.activeFocus, WaitCeiling.ms);
            for (const c of "soup")
                keyClick(c);
            keyClick(Qt.Key_Escape); // the sheet swiped away
            tryCompare(rig.foodLogs, "addingFoodTextInput", false, WaitCeiling.ms);
            rig.foodLogs.addingFoodTextInput = true;
            tryVerify(() => (field = findChild(root.Overlay.overlay, "mealTextField")) !== null && field.activeFocus, WaitCeiling.ms);
            compare(field.text, "");
            rig.foodLogs.addingFoodTextInput = false;

            // The voice mode: words heard, then the sheet closed and opened again.
            rig.foodLogs.selectedView = 3;
            rig.foodLogs.addingFood = true;
            let voice = null;
            tryVerify(() => (voice = findChild(root.Overlay.overlay, "voiceInput")) !== null && voice.visible, WaitCeiling.ms);
            waitForRendering(voice);
            runVoice(voice, ["mic", "say:pasta", "mic"]);
            verify(shown(voice, "voiceTranscriptField"));
            rig.foodLogs.addingFood = false;
            rig.foodLogs.addingFood = true;
            tryVerify(() => (voice = findChild(root.Overlay.overlay, "voiceInput")) !== null && voice.visible, WaitCeiling.ms);
            compare(findChild(voice, "voiceStatus").text, "Tap mic to describe your meal");
            verify(!shown(voice, "voiceTranscriptField"));

            // A card at three servings cancelled; the capture screen opened again scans a new card at one.
            for (let round = 0; round < 2; ++round) {
                const screen = findChild(root.Overlay.overlay, "addFoodView");
                rig.advanceClock(10);
                tryVerify(() => screen.model.camera !== null, WaitCeiling.ms);
                waitForRendering(screen);
                const card = scan(screen);
                compare(findChild(card, "servingsCount").text, "1");
                mouseClick(findChild(card, "servingsPlus"));
                mouseClick(findChild(card, "servingsPlus"));
                compare(findChild(card, "servingsCount").text, "3");
                mouseClick(findChild(card, "cardCancel"));
                tryCompare(screen.model, "barcodeCard", null, WaitCeiling.ms);
                rig.foodLogs.addingFood = false;
                rig.foodLogs.addingFood = true;
            }
        }
    }
}
