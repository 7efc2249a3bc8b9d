pragma Singleton

import QtQuick

// The app's look in one place: colours, text sizes and weights, spacings, corner radii, shadows and the insets of
// the phone's screen. Screens name these instead of writing literals, so one change here changes every screen.
QtObject {
    // Colours.
    readonly property color white: "#FFFFFF"
    readonly property color black: "#000000"
    // The dark violet grey that starts the app's dark gradients (button, plus button, selected tab).
    readonly property color gradientStart: "#373248"
    readonly property color gradientEnd: black
    // Inactive: a grey button's label, an unselected tab, the button's arrow.
    readonly property color inactive: "#C1C1C1"
    // A grey button's fill, card borders and dividers.
    readonly property color faintFill: "#F6F6F6"
    // The empty part of a thin progress line.
    readonly property color lineTrack: "#F1F1F1"
    readonly property color streakRed: "#F42160"
    // A failure the person must read, such as a sign-in that could not be kept.
    readonly property color errorRed: "#FF3B30"
    // The ring's track and an empty day circle of the streak sheet.
    readonly property color streakTrack: "#F9F9FA"
    readonly property color secondaryText: "#8E8E8E"
    readonly property color systemGray: "#8E8E93"
    readonly property color systemGray4: "#C7C7CC"
    readonly property color systemGray5: "#E5E5EA"
    readonly property color systemGray6: "#F2F2F7"
    // A wheel row that cannot be chosen (a day after today).
    readonly property color dimmedRow: Qt.rgba(0.5, 0.5, 0.5, 0.5)
    readonly property color systemYellow: "#FFCC00"
    readonly property color alertFill: "#F2F2F2"
    // The arrow at the end of a settings row.
    readonly property color settingsArrow: "#141B34"
    // Behind a modal alert, and behind an open add menu.
    readonly property color alertDim: Qt.rgba(0, 0, 0, 0.4)
    readonly property real menuDimOpacity: 0.25
    // The debug label of a test build.
    readonly property color debugLabelText: "cyan"
    readonly property color debugLabelFill: Qt.rgba(0, 0, 0, 0.7)

    // Text sizes, in points, after the phone's text styles.
    readonly property int largeTitleSize: 34
    readonly property int titleSize: 28
    readonly property int title2Size: 22
    readonly property int title3Size: 20
    readonly property int bodySize: 17
    readonly property int calloutSize: 16
    readonly property int subheadlineSize: 15
    readonly property int smallSize: 14
    readonly property int footnoteSize: 13
    readonly property int caption1Size: 12
    readonly property int caption2Size: 11

    // Spacings.
    // The system's default padding around a screen's content.
    readonly property real screenPadding: 16
    // The side margin of most onboarding pages and sheets.
    readonly property real pagePadding: 20
    // The side margin of a page's call-to-action button.
    readonly property real buttonPadding: 25

    // The phone's safe areas: the status bar above every screen's content, the home indicator below it.
    readonly property real topInset: 47
    readonly property real bottomInset: 34
    // The device's screen, for sizes that the layouts take from it rather than from the space they are given.
    readonly property real screenWidth: 390
    readonly property real screenHeight: 844

    // Corner radii.
    readonly property real cardRadius: 20
    readonly property real sheetRadius: 12
    readonly property real alertRadius: 14

    // Controls.
    readonly property real buttonHeight: 60
    readonly property real tabBarHeight: 100

    // The settings screen's help sheet and widget previews.
    // The platform's red: destructive buttons.
    readonly property color systemRed: "#FF3B30"
    // A sheet shown at full height still leaves the status bar's strip above it.
    readonly property real largeSheetShare: 0.94
    readonly property color ringTrack: streakTrack
    readonly property color widgetScaleTeal: "#15ABAD"
    readonly property color homeScreenGrey: "#EBEBEE"
    readonly property color searchPlaceholder: "#C3C3CA"
    // The sources sheet's paragraphs, details and notes.
    readonly property color sourcesText: "#5C5C5C"

    // The steps card and its invitation to connect step reading.
    readonly property color systemPink: "#FF2D55"
    readonly property color healthBadgeShadow: "#343044"
    readonly property real stepsCardHeight: 350

    // The onboarding's information pages (crush goal, results comparison, long-term results, thank you, health
    // access, tap and hold).
    // The empty track behind a results bar, and the outline of a bar's label.
    readonly property color barTrack: streakTrack
    readonly property color barLabelOutline: "#F4F4F4"

    // The Plan tab (ProfileView), its health profile card and macro goals grid.
    // Space between the tab's sections, and the side inset of its header, footer and cards.
    readonly property real planSectionSpacing: 26
    readonly property real planHeaderInset: 25
    readonly property real planCardInset: 20
    // The space that ends the tab's column, clear of the tab bar.
    readonly property real planBottomSpace: 90
    readonly property real macroTileHeight: 94
    readonly property real healthRowHeight: 50

    // The settings screen, the unit sheet and the meal reminder times screen.
    readonly property int settingsTitleSize: 24
    // A meal reminder card's outline, and the text of a reminder load that failed.
    readonly property color reminderCardOutline: "#E7EBF0"
    readonly property color reminderFailureText: "#6B7280"
    readonly property real reminderCardHeight: 97
    readonly property real reminderCardRadius: 30
    // The round "Logout" button.
    readonly property real pillRadius: 40

    // Weight screens: the weight charts, the period control, the weight entry sheet and its date picker, the
    // history screen and the current-weight card.
    readonly property color weightGoalLine: "#F42160"
    readonly property color periodTrack: streakTrack
    readonly property color periodPillStroke: "#E7EBF0"
    readonly property color periodPillShadow: "#0F496A"
    readonly property color sheetDivider: "#E1E1E1"
    readonly property real weightChartHeight: 175
    // Sheet heights as fractions of the screen's.
    readonly property real weightSheetDetent: 0.335
    readonly property real datePickerDetent: 0.375

    // The onboarding's intro page: the tick badge of its finished scan.
    readonly property color systemGreen: "#34C759"
}
