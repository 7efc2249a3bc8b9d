// Every sheet and cover of the Plan tab and the settings screen, on the real root window over the fake backend, closed
// with Escape and with a finger drawn down its top edge (SheetWalk.h): the sources sheet, the macro goal editor, the
// weight entry sheet and its date picker; from the gear the unit sheet, the reminder times cover and its time editor,
// the widget how-to sheet, the sources sheet and the help sheet. Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "AdvancedSettingsModel.h"
#include "MacroGoalsModel.h"
#include "PlanTabModel.h"
#include "PlanWalk.h"
#include "ReminderTimesModel.h"
#include "RootNavigation.h"
#include "SettingsScreenCheck.h"
#include "SheetWalk.h"
#include "SignedInShell.h"
#include "TabBarModel.h"

#include "PlatewiseQmlPlugins.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QRegularExpression>

#include <map>

using namespace PlanWalk;
using QuickDriver::click;
using QuickDriver::find;
using QuickDriver::findAny;
using SheetWalk::Drag;
using SheetWalk::Presentation;

class TestSheetsPlan : public QObject
{
    Q_OBJECT

    std::unique_ptr<Rig> m_rig;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;

    // The model of that type behind what the window shows, where the Plan tab keeps its presentations' flags. A
    // flag read without its model counts as still set, so that a check of it fails.
    template <typename Model> bool flag(bool (Model::*read)() const) const
    {
        auto* found = m_window->findChild<Model*>();
        return !found || (found->*read)();
    }

    // A control of the Plan tab scrolled into view and tapped.
    void tapOnPlan(const QString& name)
    {
        QQuickItem* item = findAny(*m_window, name);
        QVERIFY(item);
        scrollTo(*m_window, item);
        click(*m_window, item);
    }

    // The settings screen pushed by the gear, unless it is on show already.
    void openSettings()
    {
        if (find(*m_window, u"advancedSettingsView"_s)) {
            return;
        }
        findAny(*m_window, u"planScroll"_s)->setProperty("contentY", 0);
        click(*m_window, find(*m_window, u"planGear"_s));
        QTRY_VERIFY_WITH_TIMEOUT(find(*m_window, u"advancedSettingsView"_s), WaitCeiling::kMs);
        settle(*m_window);
    }

    // A row of the settings screen tapped, the screen pushed first when it is not on show.
    void tapSettingsRow(int row)
    {
        openSettings();
        click(*m_window, find(*m_window, u"settingsRow"_s + QString::number(row)));
    }

    // Escape goes back from the settings screen once what it presented has gone.
    void leaveSettings()
    {
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!find(*m_window, u"advancedSettingsView"_s), WaitCeiling::kMs);
        settle(*m_window);
    }

    std::map<QString, Presentation> presentations();

private Q_SLOTS:
    void initTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*qml.*"_s)); }
    void cleanup();
    void cleanupTestCase();
    void closesEveryWay_data();
    void closesEveryWay();
};

std::map<QString, Presentation> TestSheetsPlan::presentations()
{
    const auto escape = [this] { QTest::keyClick(m_window, Qt::Key_Escape); };
    const auto toTop = [this] { findAny(*m_window, u"planScroll"_s)->setProperty("contentY", 0); };
    std::map<QString, Presentation> all;
    all[u"sources sheet"_s] = {.popup = u"planSourcesSheet"_s,
                               .open = [this] { tapOnPlan(u"sourcesFooterLink"_s); },
                               .flag = [this](QObject*) { return flag(&PlanTabModel::showSourcesSheet); },
                               .leave = toTop};
    all[u"macro goal editor"_s] = {.popup = u"macroEditorSheet"_s,
                                   .open = [this] { tapOnPlan(u"macroTile_calorie"_s); },
                                   .flag = [this](QObject*) { return flag(&MacroGoalsModel::isPickerPresented); },
                                   .leave = toTop};
    all[u"widget how-to sheet"_s] = {
        .popup = u"howToWidgetsSheet"_s,
        .open =
            [this] {
                openSettings();
                QQuickItem* button = findAny(*m_window, u"howToAddButton"_s);
                QVERIFY(button);
                SettingsScreenCheck::bringIntoView(find(*m_window, u"settingsRows"_s), button);
                click(*m_window, button);
            },
        // The settings' widgets card presents the sheet it holds.
        .flag = [](QObject* popup) { return popup->parent()->property("isPickerPresented").toBool(); },
        .leave = [this] { leaveSettings(); }};
    all[u"weight entry sheet"_s] = {
        .popup = u"weightEntrySheet"_s, .open = [this] { tapOnPlan(u"weightCardUpdate"_s); }, .leave = toTop};
    all[u"weight entry's date picker"_s] = {
        .popup = u"wheelDatePicker"_s,
        .open =
            [this] {
                if (!SheetWalk::openedPopup(*m_window, u"weightEntrySheet"_s)) {
                    tapOnPlan(u"weightCardUpdate"_s);
                    QTRY_VERIFY_WITH_TIMEOUT(SheetWalk::openedPopup(*m_window, u"weightEntrySheet"_s),
                                             WaitCeiling::kMs);
                }
                click(*m_window, find(*m_window, u"weightSheetDateRow"_s));
            },
        .beneath = u"weightEntrySheet"_s,
        .leave =
            [this, escape, toTop] {
                // Escape reaches the entry sheet again once the picker has gone.
                escape();
                QTRY_VERIFY_WITH_TIMEOUT(!SheetWalk::openedPopup(*m_window, u"weightEntrySheet"_s), WaitCeiling::kMs);
                toTop();
            }};
    all[u"unit sheet"_s] = {.popup = u"unitSheet"_s,
                            .open = [this] { tapSettingsRow(0); },
                            .flag = [this](QObject*) { return flag(&AdvancedSettingsModel::showUnitOfMeasurement); },
                            .leave = [this] { leaveSettings(); }};
    all[u"reminder times cover"_s] = {
        .popup = u"reminderTimesScreen"_s,
        .drag = Drag::Stays,
        .open = [this] { tapSettingsRow(1); },
        .flag = [this](QObject*) { return flag(&AdvancedSettingsModel::showNotifications); },
        .leave = [this] { leaveSettings(); }};
    all[u"reminder time editor"_s] = {
        .popup = u"timeEditor"_s,
        .open =
            [this] {
                if (!SheetWalk::openedPopup(*m_window, u"reminderTimesScreen"_s)) {
                    tapSettingsRow(1);
                }
                QPointer<QQuickItem> time;
                QTRY_VERIFY_WITH_TIMEOUT((time = find(*m_window, u"reminderTime2"_s)), WaitCeiling::kMs);
                click(*m_window, time);
            },
        .flag =
            [this](QObject*) {
                auto* reminders = m_window->findChild<ReminderTimesModel*>();
                return !reminders || reminders->changingTime() != 0;
            },
        .beneath = u"reminderTimesScreen"_s,
        .leave =
            [this, escape] {
                // Escape reaches the cover again once the editor has gone, then goes back from the settings.
                escape();
                QTRY_VERIFY_WITH_TIMEOUT(!SheetWalk::openedPopup(*m_window, u"reminderTimesScreen"_s),
                                         WaitCeiling::kMs);
                QVERIFY(!flag(&AdvancedSettingsModel::showNotifications));
                leaveSettings();
            }};
    all[u"settings sources sheet"_s] = {
        .popup = u"settingsSourcesSheet"_s,
        .open = [this] { tapSettingsRow(4); },
        .flag = [this](QObject*) { return flag(&AdvancedSettingsModel::showSourcesSheet); },
        .leave = [this] { leaveSettings(); }};
    all[u"help sheet"_s] = {.popup = u"helpSheet"_s,
                            .open =
                                [this] {
                                    openSettings();
                                    SettingsScreenCheck::scrollRowsToEnd(*m_window);
                                    tapSettingsRow(5);
                                },
                            .flag = [this](QObject*) { return flag(&AdvancedSettingsModel::showHelpSheet); },
                            .leave = [this] { leaveSettings(); }};
    all[u"delete-account alert over the help sheet"_s] = {
        .popup = u"alertOverlay"_s,
        .drag = Drag::Stays,
        .open =
            [this] {
                if (!SheetWalk::openedPopup(*m_window, u"helpSheet"_s)) {
                    openSettings();
                    SettingsScreenCheck::scrollRowsToEnd(*m_window);
                    tapSettingsRow(5);
                    QTRY_VERIFY_WITH_TIMEOUT(SheetWalk::openedPopup(*m_window, u"helpSheet"_s), WaitCeiling::kMs);
                }
                QPointer<QQuickItem> button;
                QTRY_VERIFY_WITH_TIMEOUT((button = find(*m_window, u"deleteAccountButton"_s)), WaitCeiling::kMs);
                click(*m_window, button);
            },
        // Escape answers "Cancel": nothing is deleted (the account is compared after the row).
        .flag =
            [this](QObject*) {
                return m_window->property("navigation").value<RootNavigation*>()->presenter()->hasAlert();
            },
        .beneath = u"helpSheet"_s,
        .leave =
            [this, escape] {
                escape();
                QTRY_VERIFY_WITH_TIMEOUT(!SheetWalk::openedPopup(*m_window, u"helpSheet"_s), WaitCeiling::kMs);
                leaveSettings();
            }};
    return all;
}

void TestSheetsPlan::initTestCase()
{
    configure();
    m_rig = std::make_unique<Rig>();
    // Ann's reminder times, which the reminder cards show and the time editor opens on.
    m_rig->accounts->update(kAnn, [](FakeAccountRecord& record) {
        record.notifications = {
            {"breakfast_time", "08:00:00"}, {"lunch_time", "13:00:00"}, {"dinner_time", "20:00:00"}};
    });
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = showPlan(*m_engine, *m_rig);
    QVERIFY(m_window);
}

void TestSheetsPlan::cleanup()
{
    // Whatever a failed row left open goes, so that the next row starts on the Plan tab.
    if (!m_window) {
        return;
    }
    QList<QPointer<QObject>> opened;
    for (QObject* popup : m_window->findChildren<QObject*>()) {
        if (popup->inherits("QQuickPopup") && popup->property("opened").toBool()) {
            opened << popup;
        }
    }
    for (const QPointer<QObject>& popup : std::as_const(opened)) {
        if (popup) {
            QMetaObject::invokeMethod(popup, "close");
        }
    }
    while (find(*m_window, u"advancedSettingsView"_s)) {
        leaveSettings();
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(find(*m_window, u"planGear"_s), WaitCeiling::kMs);
}

void TestSheetsPlan::cleanupTestCase()
{
    if (m_rig) {
        QCOMPARE(QString::fromStdString(m_rig->backend.peer().describeUnexpected()), QString());
    }
    m_engine.reset();
    m_rig.reset();
}

void TestSheetsPlan::closesEveryWay_data()
{
    SheetWalk::addRows(presentations());
}

void TestSheetsPlan::closesEveryWay()
{
    QFETCH(QString, name);
    const std::string profile = m_rig->profile().dump();
    // Beneath: the tab, and what the window shows (the stacks, the Plan tab's scroll, the other popups).
    SheetWalk::check(
        *m_window, presentations().at(name), [&] { save(*m_window, SheetWalk::pictureName(name)); },
        [this] {
            auto* navigation = m_window->property("navigation").value<RootNavigation*>();
            return u"tab %1"_s.arg(navigation->shell()->tabs()->selectedTab());
        });
    // Closing changes nothing on the backend.
    QCOMPARE(m_rig->profile().dump(), profile);
}

QTEST_MAIN(TestSheetsPlan)
#include "tst_sheets_plan.moc"
