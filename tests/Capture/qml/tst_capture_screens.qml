import QtQuick
import QtTest
import Platewise.Capture

// Each mode of the capture screen, and the text sheet, driven by taps and logging against the loopback backend.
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

    TestCase {
        name: "CaptureScreens"
        when: windowShown

        function snapshot(name) {
            const path = rig.screenshotPath(name);
            if (path !== "")
                grabImage(root).save(path);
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
            return screen;
        }

        function cleanup() {
            compare(rig.unexpectedRequests(), "");
        }

        function test_scanFoodTakesAPhotoAndLogsIt() {
            const screen = openCapture(0);
            const photos = rig.photoLogs();
            verify(findChild(screen, "captureButtons").visible);
            verify(!findChild(screen, "scanFrame").visible);
            snapshot("capture_scan_food");

            const outlines = rig.outlines();
            mouseClick(findChild(screen, "shutter"));
            tryVerify(() => screen.model.showPreview);
            tryVerify(() => rig.outlines() === outlines + 1, 10000);
            verify(screen.model.hasPreviewImage);
            wait(1000); // half-way through the outline's sweep, for the picture
            snapshot("capture_outline_preview");

            rig.advanceClock(2000);
            compare(rig.foodLogs.addingFood, false);
            compare(rig.features()[rig.features().length - 1], "take_photo");
            tryVerify(() => rig.photoLogs() === photos + 1, 10000);
        }

        function test_libraryPhotoIsLogged() {
            const screen = openCapture(0);
            const photos = rig.photoLogs();
            const outlines = rig.outlines();
            screen.model.pickPhoto(rig.libraryPhoto());
            verify(screen.model.showPreview);
            tryVerify(() => rig.outlines() === outlines + 1, 10000);
            rig.advanceClock(2000);
            compare(rig.foodLogs.addingFood, false);
            compare(rig.features()[rig.features().length - 1], "select_photo");
            tryVerify(() => rig.photoLogs() === photos + 1, 10000);
        }

        function test_barcodeFindsTheProductAndLogsServings() {
            const screen = openCapture(0);
            mouseClick(findChild(screen, "modeTile2"));
            compare(rig.foodLogs.selectedView, 2);
            verify(findChild(screen, "scanFrame").visible);
            verify(!findChild(screen, "captureButtons").visible);
            snapshot("capture_barcode");
            // Back in "Scan Food" the buttons return.
            mouseClick(findChild(screen, "modeTile0"));
            verify(findChild(screen, "captureButtons").visible);
            verify(!findChild(screen, "scanFrame").visible);
            mouseClick(findChild(screen, "modeTile2"));

            rig.showBarcode("4006381333931"); // its photo is taken at once
            tryVerify(() => screen.model.barcodeCard !== null, 10000);
            const card = findChild(screen, "barcodeCard");
            verify(card);
            const sheet = findChild(screen, "barcodeCardSheet");
            tryVerify(() => sheet.opened);
            mouseClick(findChild(card, "servingsPlus"));
            compare(screen.model.barcodeCard.servings, 2);
            snapshot("capture_barcode_card");

            mouseClick(findChild(card, "cardLogButton"));
            compare(rig.foodLogs.addingFood, false);
            tryVerify(() => rig.loggedTexts().indexOf("2 servings of Oat Drink (250 ml each)") >= 0, 10000);
            compare(rig.barcodeLogs(), 0);
        }

        function test_voiceLogsWhatWasSaid() {
            const screen = openCapture(0);
            mouseClick(findChild(screen, "modeTile3"));
            verify(!findChild(screen, "captureButtons").visible);
            const voice = findChild(screen, "voiceInput");
            verify(voice);
            snapshot("capture_voice");

            mouseClick(findChild(voice, "micButton"));
            tryVerify(() => voice.model.isRecording);
            compare(findChild(voice, "voiceStatus").text, "Listening…");
            rig.say("two eggs and toast", false);
            compare(findChild(voice, "voiceTranscript").text, "two eggs and toast");
            snapshot("capture_voice_listening");

            mouseClick(findChild(voice, "micButton"));
            verify(!voice.model.isRecording);
            verify(findChild(voice, "voiceTranscriptField").visible);
            mouseClick(findChild(voice, "voiceLogButton"));
            compare(rig.foodLogs.addingFood, false);
            compare(rig.features()[rig.features().length - 1], "voice");
            tryVerify(() => rig.loggedTexts().indexOf("two eggs and toast") >= 0, 10000);
        }

        function test_textSheetLogsTheTrimmedText() {
            rig.foodLogs.addingFoodTextInput = true;
            const sheet = createTemporaryObject(inputTextView, root);
            verify(sheet);
            const field = findChild(sheet, "mealTextField");
            tryVerify(() => field.activeFocus);
            const button = findChild(sheet, "generateButton");
            verify(button.visible);
            verify(button.isDisabled);

            keyClick(Qt.Key_Space);
            verify(button.isDisabled);
            for (const c of "apple and rice ")
                keyClick(c);
            verify(!button.isDisabled);
            wait(400); // for the picture: the button's change to its enabled look is animated
            snapshot("text_input_sheet");

            keyClick(Qt.Key_Return);
            compare(rig.foodLogs.addingFoodTextInput, false);
            compare(rig.features()[rig.features().length - 1], "write");
            tryVerify(() => rig.loggedTexts().indexOf("apple and rice") >= 0, 10000);
        }
    }
}
