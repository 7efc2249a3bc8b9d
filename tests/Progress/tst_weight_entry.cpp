// The weight entry sheet: what the field may hold, what a text reads as, and save and delete through the profile
// view model against the fake backend: the sheet closes only once the backend took the change.

#include "NetworkIdle.h"
#include "ScriptedReplies.h"
#include "WaitCeiling.h"
#include "WeightEntryModel.h"
#include "WeightInput.h"
#include "WeightRig.h"

#include <QSignalSpy>
#include <QTest>

using namespace AccountTest;

// Puts the weight entry model through typing, saving and deleting, and checks both what the fake
// backend stores and what the view model then holds. A test opens the model with a date and an
// entry id (an empty id means a new entry), sets the text, and calls save or remove. Replies
// arrive through the event loop, so tests wait for closeRequested or for an error text before they
// read the results. The rig and the model are rebuilt around each test, so no test sees another's
// changes. The filter tests check the text rules alone, without opening the sheet.
class WeightEntryTest : public QObject
{
    Q_OBJECT

private:
    // Owns the whole rig; m_rig and m_userInfo point into it, so they are valid only while it
    // lives.
    std::unique_ptr<WeightRig> m_weights;
    Rig* m_rig = nullptr;
    UserInfoViewModel* m_userInfo = nullptr;
    std::unique_ptr<WeightEntryModel> m_entry;

    // Compares the day of the month alone, which is enough while a test's entries share one month.
    // The history must have been fetched, since the optional is dereferenced unchecked. Tests that
    // save or delete copy the result, because their change can replace the list this reference
    // points into.
    const WeightHistoricalData& entryOn(int day) const
    {
        for (const auto& entry : *m_userInfo->userWeight()) {
            if (entry.date_recorded.date().day() == day) {
                return entry;
            }
        }
        // Ends the process, so no value has to be returned for a missing day.
        qFatal("no entry on that day");
    }

private Q_SLOTS:
    void init()
    {
        m_weights = std::make_unique<WeightRig>(QDateTime(QDate(2025, 3, 20), QTime(8, 0)));
        m_rig = &m_weights->account;
        m_userInfo = &m_weights->userInfo;
        // The tests count on exactly these two days: a new entry makes three, a deletion leaves
        // one, and the 20th, the clock's today, stays free.
        m_weights->fetchWeights({{"2025-03-18", 80.0}, {"2025-03-19", 79.5}});
        m_entry = std::make_unique<WeightEntryModel>();
        m_entry->setUserInfo(m_userInfo);
        m_entry->setServices(&m_weights->services);
    }

    void cleanup()
    {
        // The model goes first because it was given pointers to the view model and the services
        // inside the rig. The check for unexpected requests has to come before the rig itself is
        // destroyed.
        m_entry.reset();
        QVERIFY2(m_rig->unexpected().isEmpty(), qPrintable(m_rig->unexpected()));
        m_weights.reset();
    }

    void filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QVariant>("reads"); // the weight, or null when the text does not read
        QTest::newRow("empty") << QString() << true << QVariant();
        QTest::newRow("three digits") << QStringLiteral("123") << true << QVariant(123.0);
        QTest::newRow("four digits") << QStringLiteral("1234") << false << QVariant();
        QTest::newRow("dot") << QStringLiteral("72.5") << true << QVariant(72.5);
        QTest::newRow("comma") << QStringLiteral("72,5") << true << QVariant(72.5);
        QTest::newRow("two digits after") << QStringLiteral("72.55") << false << QVariant();
        QTest::newRow("two separators") << QStringLiteral("7.2.5") << false << QVariant();
        QTest::newRow("dot and comma") << QStringLiteral("7.2,") << false << QVariant();
        QTest::newRow("ends with the separator") << QStringLiteral("12.") << true << QVariant(12.0);
        QTest::newRow("starts with the separator") << QStringLiteral(".5") << true << QVariant(0.5);
        // A lone separator must be allowed, since ".5" is typed by way of it, yet it reads as no
        // number.
        QTest::newRow("separator alone") << QStringLiteral(".") << true << QVariant();
        QTest::newRow("comma alone") << QStringLiteral(",") << true << QVariant();
        // Reads as 0, which is different from not reading at all; refusing a zero weight is left
        // to save().
        QTest::newRow("zeros") << QStringLiteral("000") << true << QVariant(0.0);
        QTest::newRow("letters") << QStringLiteral("7a") << false << QVariant();
        QTest::newRow("minus") << QStringLiteral("-5") << false << QVariant();
        QTest::newRow("space") << QStringLiteral(" 5") << false << QVariant();
        QTest::newRow("exponent") << QStringLiteral("1e2") << false << QVariant();
        // Removing the point would leave four digits in a row, so the edit is refused just as if
        // 1234 had been typed.
        QTest::newRow("deleting the point from 123.4") << QStringLiteral("1234") << false << QVariant();
    }

    void filter()
    {
        QFETCH(QString, text);
        QFETCH(bool, allowed);
        QFETCH(QVariant, reads);
        QCOMPARE(WeightInput::isAllowed(text), allowed);
        const std::optional<double> value = WeightInput::read(text);
        // An invalid QVariant stands for "no number", while QVariant(0.0) is valid, so "000" has
        // to give a value here.
        QCOMPARE(value.has_value(), reads.isValid());
        if (value) {
            QCOMPARE(*value, reads.toDouble());
        }
        WeightInputValidator validator;
        int position = 0;
        // The validator has to agree with isAllowed: an unfinished text such as "12." must be
        // Acceptable, not Intermediate. For a refused text either of the other two states passes.
        QCOMPARE(validator.validate(text, position) == QValidator::Acceptable, allowed);
    }

    // Texts that are not a weight above 0: no request, the sheet stays open and says so.
    void refusedWeights_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("point") << QStringLiteral(".");
        QTest::newRow("zero") << QStringLiteral("0");
        // The field lets this text in and it has a numeric form, so only the "above 0" rule can
        // stop it.
        QTest::newRow("zeros with a fraction") << QStringLiteral("00,0");
    }

    void refusedWeights()
    {
        QFETCH(QString, text);
        QSignalSpy closed(m_entry.get(), &WeightEntryModel::closeRequested);
        m_entry->open(m_rig->clock.now(), QString());
        m_entry->setInput(text);
        m_entry->save();
        QCOMPARE(m_rig->console.lines().last(), QStringLiteral("Invalid weight input"));
        QVERIFY(!m_entry->errorText().isEmpty());
        QCOMPARE(m_entry->input(), text);
        // A close sent through the event loop would not be counted yet, so queued calls run first;
        // otherwise the two zero counts below would prove little.
        QVERIFY(waitForQueuedCalls());
        QCOMPARE(closed.count(), 0);
        QCOMPARE(m_rig->requests("PUT", "/user/weight").size(), size_t(0));
    }

    void savesANewEntryForThePickedDay()
    {
        QSignalSpy closed(m_entry.get(), &WeightEntryModel::closeRequested);
        m_entry->open(m_rig->clock.now(), QString());
        QVERIFY(m_entry->allowDateToggle());
        QCOMPARE(m_entry->dateText(), QStringLiteral("20 March 2025"));
        // Moves the new entry from the opening day, the 20th, to a day that has no entry yet.
        m_entry->setSelectedDate(QDateTime(QDate(2025, 3, 17), QTime(12, 0)));
        QCOMPARE(m_entry->dateText(), QStringLiteral("17 March 2025"));
        m_entry->setInput(QStringLiteral("78,4"));
        m_entry->save();
        // No events have been processed since save(), so the reply cannot have arrived and the
        // model must still be busy.
        QVERIFY(m_entry->busy());
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, WaitCeiling::kMs);
        QVERIFY(!m_entry->busy());
        // The 17th is earlier than both fetched days and is expected at the front. The comma typed
        // in "78,4" must reach the backend as the number 78.4.
        QCOMPARE(m_rig->accounts->record(kAlice).weights.front(), (FakeWeightEntry{"2025-03-17", 78.4}));
        QCOMPARE(m_userInfo->userWeight()->size(), 3);
    }

    void editsAnEntryOnItsOwnDay()
    {
        QSignalSpy closed(m_entry.get(), &WeightEntryModel::closeRequested);
        const WeightHistoricalData edited = entryOn(18);
        m_entry->open(edited.date_recorded, edited.id.toString(QUuid::WithoutBraces));
        // An entry opened by its id keeps its date, so the day cannot be switched.
        QVERIFY(!m_entry->allowDateToggle());
        // The field starts empty when editing; the old weight of 80.0 is not filled in.
        QCOMPARE(m_entry->input(), QString());
        m_entry->setInput(QStringLiteral("81.2"));
        m_entry->save();
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, WaitCeiling::kMs);
        QCOMPARE(m_rig->accounts->record(kAlice).weights.front(), (FakeWeightEntry{"2025-03-18", 81.2}));
        // The view model must show the new weight too, not just the backend.
        QCOMPARE(entryOn(18).recorded_weight, 81.2);
    }

    void deletesAnEntry()
    {
        QSignalSpy closed(m_entry.get(), &WeightEntryModel::closeRequested);
        const WeightHistoricalData deleted = entryOn(19);
        m_entry->open(deleted.date_recorded, deleted.id.toString(QUuid::WithoutBraces));
        // Deleting works from the id and date given to open(); no weight is typed.
        m_entry->remove();
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, WaitCeiling::kMs);
        QCOMPARE(m_rig->accounts->record(kAlice).weights, (std::vector<FakeWeightEntry>{{"2025-03-18", 80.0}}));
        QCOMPARE(m_userInfo->userWeight()->size(), 1);
    }

    // A change the backend did not take keeps the sheet open with the text typed, and says so.
    void failuresKeepTheSheetOpen_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<int>("status");
        QTest::newRow("save, 500") << false << 500;
        QTest::newRow("delete, 404") << true << 404;
        // A 204 is a success code in HTTP, but here a delete answered with an empty 204 counts as
        // not taken.
        QTest::newRow("delete, 204") << true << 204;
    }

    void failuresKeepTheSheetOpen()
    {
        QFETCH(bool, deleting);
        QFETCH(int, status);
        m_rig->backend.addRoute(
            deleting ? "DELETE" : "PUT", "/user/weight",
            scripted({status == 204 ? PeerReply::empty(204) : PeerReply::json(status, {{"detail", "no"}})}));
        QSignalSpy closed(m_entry.get(), &WeightEntryModel::closeRequested);
        QSignalSpy error(m_entry.get(), &WeightEntryModel::errorTextChanged);
        const WeightHistoricalData edited = entryOn(19);
        m_entry->open(edited.date_recorded, edited.id.toString(QUuid::WithoutBraces));
        // Typed for deletions as well, so both paths show that the text survives a failure.
        m_entry->setInput(QStringLiteral("70"));
        if (deleting) {
            m_entry->remove();
        } else {
            m_entry->save();
        }
        // A failed change sends no close, so the error text is the signal to wait for.
        QTRY_VERIFY_WITH_TIMEOUT(!m_entry->errorText().isEmpty(), WaitCeiling::kMs);
        QVERIFY(!m_entry->busy());
        QCOMPARE(closed.count(), 0);
        QCOMPARE(m_entry->input(), QStringLiteral("70"));
        QCOMPARE(m_userInfo->userWeight()->size(), 2);
        // The entry keeps its old 79.5: the typed 70 must not reach the history unless the backend
        // accepts it.
        QCOMPARE(entryOn(19).recorded_weight, 79.5);
    }

    void unitLabel()
    {
        QCOMPARE(m_entry->unitLabel(), QStringLiteral("kgs")); // no profile yet
        UserInfo info;
        info.unit = QStringLiteral("imperial");
        m_userInfo->setUserInfo(info);
        // The label follows the profile's unit without the sheet being opened again.
        QCOMPARE(m_entry->unitLabel(), QStringLiteral("lbs"));
    }
};

QTEST_GUILESS_MAIN(WeightEntryTest)
#include "tst_weight_entry.moc"
