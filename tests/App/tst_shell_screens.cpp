// Renders the streak half-sheet and the error banner offscreen, checks what is drawn where, and saves the pictures
// (to $PLATEWISE_SCREENSHOT_DIR when set) for a person to look at.

#include "ErrorBannerModel.h"
#include "QuickDriver.h"
#include "Screenshots.h"
#include "StreakHalfSheetModel.h"
#include "ViewModelRig.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// The two fills a day's mark can have in streakSheet: red for a day up to the row's filled count,
// grey for the days after it.
const QColor kRed(0xF4, 0x21, 0x60);
const QColor kGrey(0xF9, 0xF9, 0xFA);

// Compares channel by channel, so rendering may shift each one a little: at tolerance 6 a red of
// 244 matches 238 to 250. An invalid colour reads as 0, 0, 0 and matches neither kRed nor kGrey.
bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// A window of the given size holding one view of this module, made from QML text with the given model.
std::unique_ptr<QQuickWindow> show(QQmlEngine& engine, const QByteArray& qml, QObject* model)
{
    // The model is handed over by pointer and stays the caller's, so it has to outlive the window;
    // both tests declare it first, and it is therefore destroyed last.
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/shell_screens.qml")));
    if (component.isError()) {
        qWarning() << component.errors();
        return nullptr;
    }
    // A required property has to have its value at creation, so the model goes in as an initial
    // property; setting it afterwards would be too late and the creation would fail.
    QObject* object =
        component.createWithInitialProperties({{QStringLiteral("viewModel"), QVariant::fromValue(model)}});
    if (!object) {
        qWarning() << component.errors();
    }
    // A failed creation comes through the cast as null, which callers check before they use the
    // window.
    return std::unique_ptr<QQuickWindow>(qobject_cast<QQuickWindow*>(object));
}

// Searches the visual tree, which also holds the items a Repeater made.
QQuickItem* findItem(QQuickItem* root, const QString& objectName)
{
    // Depth first, the root included: the first item of that name wins, and null means that none
    // has it.
    if (root->objectName() == objectName) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

// Reads the grabbed picture 6 units above the middle of the named item: for an item 40 high that
// is 14 below its top. A missing item gives an invalid colour, which fails the caller's
// comparison.
QColor centreColour(const QImage& image, QQuickWindow& window, const QString& objectName)
{
    auto* item = findItem(window.contentItem(), objectName);
    if (!item) {
        qWarning("no item %s", qPrintable(objectName));
        return {};
    }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2 - 6));
    // Scene positions are in logical units and the image in device pixels: at a ratio of 2 the
    // scene point (100, 50) is pixel (200, 100).
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(centre.x() * ratio), int(centre.y() * ratio));
}

// QVERIFY returns from this helper alone, so after a failed save the test is marked failed but its
// remaining checks still run.
void save(const QImage& image, const QString& name)
{
    QVERIFY(saveScreenshot(image, name));
}

} // namespace

// Each data row builds a fresh model and window on the one shared engine, waits for the animation
// to settle, then checks the grabbed pixels and the visible texts.
class TestShellScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Lets the inline QML resolve "import Platewise.App" from the resources, so it has to come
    // before the first window is made.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void streakSheet_data();
    void streakSheet();
    void errorBanner_data();
    void errorBanner();

private:
    QQmlEngine m_engine;
};

void TestShellScreens::streakSheet_data()
{
    QTest::addColumn<qint64>("current");
    QTest::addColumn<int>("filled");
    QTest::addColumn<qreal>("arc"); // the share of the ring the arc covers
    QTest::addColumn<QString>("message");
    const QString congrats = QStringLiteral("Congrats! You hit a weekly streak");
    const QString close = QStringLiteral("Well done! You are close to hitting a weekly streak");
    // Above zero the filled days run from 1 to 7 and start again, while the arc stays full from 7
    // on: 8 fills one day, 14 fills seven, 15 one again. The congratulation belongs to the rows
    // that fill all seven.
    QTest::newRow("3") << qint64(3) << 3 << 3.0 / 7 << close;
    QTest::newRow("7") << qint64(7) << 7 << 1.0 << congrats;
    QTest::newRow("8: one day of a new week, a full ring") << qint64(8) << 1 << 1.0 << close;
    QTest::newRow("14") << qint64(14) << 7 << 1.0 << congrats;
    QTest::newRow("15") << qint64(15) << 1 << 1.0 << close;
    // Zero and below fill no day and draw no arc, yet still show the "close" message.
    QTest::newRow("0") << qint64(0) << 0 << 0.0 << close;
    QTest::newRow("-2") << qint64(-2) << 0 << 0.0 << close;
}

void TestShellScreens::streakSheet()
{
    QFETCH(qint64, current);
    QFETCH(int, filled);
    QFETCH(qreal, arc);
    QFETCH(QString, message);

    StreakHalfSheetModel model;
    model.setCurrent(current);
    auto window = show(m_engine, R"(
        import QtQuick
        import Platewise.App
        Window {
            required property StreakHalfSheetModel viewModel
            width: 390; height: 422; visible: true; color: "white"
            StreakHalfSheet { anchors.fill: parent; model: viewModel }
        })",
                       &model);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), WaitCeiling::kMs));
    // The picture is taken once the ring's arc has grown to its value.
    QQuickItem* ring = findItem(window->contentItem(), QStringLiteral("streakRing"));
    QVERIFY(ring);
    // qFuzzyCompare is relative and unfit for comparing with 0, which the rows 0 and -2 expect, so
    // both sides are raised by 1.
    QTRY_VERIFY_WITH_TIMEOUT(qFuzzyCompare(1.0 + ring->property("fraction").toReal(), 1.0 + arc), WaitCeiling::kMs);
    QCOMPARE(findItem(window->contentItem(), QStringLiteral("streakArc"))->isVisible(), arc > 0);
    const QImage image = window->grabWindow();
    save(image, QStringLiteral("streak-sheet-%1.png").arg(current));

    for (int day = 1; day <= 7; ++day) {
        const QColor colour = centreColour(image, *window, QStringLiteral("streakDay%1").arg(day));
        QVERIFY2(near(colour, day <= filled ? kRed : kGrey),
                 qPrintable(QStringLiteral("day %1: %2").arg(day).arg(colour.name())));
    }
    // The title, the seven day numbers and the message, as read on the sheet.
    QStringList texts{QStringLiteral("Streak")};
    for (int day = 1; day <= 7; ++day) {
        texts << QString::number(day);
    }
    texts << message;
    // The whole list is compared, so an extra, missing or reordered text fails as well.
    QCOMPARE(QuickDriver::visibleTexts(window->contentItem()), texts);
}

void TestShellScreens::errorBanner_data()
{
    QTest::addColumn<std::optional<QString>>("message");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("name");
    const QString upload = QStringLiteral("We could not upload your photo. Please try again.");
    // An empty optional stands for a failure without a message, for which the banner shows its own
    // fallback text.
    QTest::newRow("message") << std::optional<QString>(upload) << upload << QStringLiteral("error-banner-message.png");
    QTest::newRow("fallback") << std::optional<QString>() << QStringLiteral("Error logging food please try again")
                              << QStringLiteral("error-banner.png");
}

void TestShellScreens::errorBanner()
{
    QFETCH(std::optional<QString>, message);
    QFETCH(QString, shown);
    QFETCH(QString, name);

    ViewModelRig rig;
    ErrorBannerModel banner{rig.foodLogs, rig.clock, rig.haptics, rig.console};

    auto window = show(m_engine, R"(
        import QtQuick
        import Platewise.App
        Window {
            required property ErrorBannerModel viewModel
            width: 390; height: 844; visible: true; color: "white"
            Text { y: 200; x: 20; text: "Tab content"; font.pixelSize: 16; color: "#999999" }
            ErrorBannerView { anchors.fill: parent; anchors.topMargin: 47; model: viewModel }
        })",
                       &banner);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), WaitCeiling::kMs));
    auto* item = findItem(window->contentItem(), QStringLiteral("errorBanner"));
    QVERIFY(item);
    // Before a failure the banner waits above the window's top edge; shown, it rests at y 0.
    QVERIFY(item->y() < -800);

    // The message goes in before the flag is raised, so the banner comes down with its text
    // already set.
    rig.foodLogs.setErrorMessage(message);
    rig.foodLogs.setError(true);
    QTRY_COMPARE_WITH_TIMEOUT(item->y(), 0.0, WaitCeiling::kMs);
    const QImage image = window->grabWindow();
    save(image, name);
    // Inside the banner, left of its icon: the banner's grey.
    const QPointF inside = item->mapToScene(QPointF(12, item->height() / 2)) * image.devicePixelRatio();
    QVERIFY(near(image.pixelColor(inside.toPoint()), QColor(0xF2, 0xF2, 0xF7), 2));
    // Searching from the banner's item keeps "Tab content" out of the list.
    QCOMPARE(QuickDriver::visibleTexts(item), QStringList{shown});

    // A second failure while it is shown changes the text only; the banner still goes at 4 s after the first.
    const QString newer = QStringLiteral("Your meal could not be analysed.");
    rig.clock.advance(std::chrono::seconds(2));
    rig.foodLogs.setErrorMessage(newer);
    rig.foodLogs.setError(true);
    QCOMPARE(QuickDriver::visibleTexts(item), QStringList{newer});
    QCOMPARE(item->y(), 0.0);
    // This makes 4 s since the first failure but 2 s since the second. Had the second restarted
    // the countdown, the banner would still be down and the wait below would fail.
    rig.clock.advance(std::chrono::seconds(2));
    QTRY_VERIFY_WITH_TIMEOUT(item->y() < -800, WaitCeiling::kMs);
    // A second second later the error is cleared, its message with it.
    rig.clock.advance(std::chrono::seconds(1));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.foodLogs.error(), WaitCeiling::kMs);

    // The banner shows again, fresh, for the next failure.
    rig.foodLogs.setErrorMessage(message);
    rig.foodLogs.setError(true);
    QTRY_COMPARE_WITH_TIMEOUT(item->y(), 0.0, WaitCeiling::kMs);
    // In the fallback row this also shows that the newer message has not lingered.
    QCOMPARE(QuickDriver::visibleTexts(item), QStringList{shown});
}

QTEST_MAIN(TestShellScreens)
#include "tst_shell_screens.moc"
