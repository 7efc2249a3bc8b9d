// The text sheet's model: trims, reports "write", asks for the rating prompt, logs and closes.

#include "CaptureRig.h"
#include "InputTextModel.h"
#include "WaitCeiling.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Types text into an InputTextModel, triggers generateWithAI and checks the effects on a
// CaptureRig: reported features, the rating prompt, the open flag and the logged texts. Qt Test
// calls init and cleanup around every data row, so each row gets a new rig and sheet. The sheet
// works on the rig's services and food log, so it is created after the rig and destroyed before
// it.
class TestInputText : public QObject
{
    Q_OBJECT

    std::unique_ptr<CaptureRig> m_rig;
    std::unique_ptr<InputTextModel> m_sheet;

private Q_SLOTS:
    void init()
    {
        m_rig = std::make_unique<CaptureRig>();
        // Marks the sheet as open, so a test can tell whether generating closed it.
        m_rig->foodLogs.setAddingFoodTextInput(true);
        m_sheet = std::make_unique<InputTextModel>();
        m_sheet->setServices(&m_rig->services);
        m_sheet->setFoodLogs(&m_rig->foodLogs);
    }

    void cleanup()
    {
        m_sheet.reset();
        // Logging finishes asynchronously; waiting for it lets late requests show up in the check
        // for unexpected ones.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->foodLogs.logsInFlight(), 0, WaitCeiling::kMs);
        QVERIFY2(m_rig->unexpected().isEmpty(), qPrintable(m_rig->unexpected()));
        m_rig.reset();
    }

    void logsTheTrimmedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain") << u"oatmeal with milk"_s << u"oatmeal with milk"_s;
        // Only the ends are trimmed: the two spaces between the words survive.
        QTest::newRow("spaces at the ends, inner kept") << u"  two  eggs \t"_s << u"two  eggs"_s;
        QTest::newRow("line breaks") << u"\napple\n\n"_s << u"apple"_s;
    }

    void logsTheTrimmedText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, logged);
        m_sheet->setTextInput(typed);
        QVERIFY(m_sheet->canGenerate());
        // Watching starts after typing, so only signals sent from generateWithAI onwards are
        // counted.
        QSignalSpy rating(&m_rig->foodLogs, &FoodLogsViewModel::pendingRatingPromptChanged);
        m_sheet->generateWithAI();
        QCOMPARE(m_rig->features, QStringList{u"write"_s});
        QVERIFY(rating.count() >= 1); // asked for before the log, which takes it along
        QVERIFY(!m_rig->foodLogs.addingFoodTextInput());
        // The sheet has closed by now, while the text reaches the backend later and has to be
        // polled for.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->loggedTexts(), QStringList{logged}, WaitCeiling::kMs);
    }

    void blankTextDoesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << u"    "_s;
        QTest::newRow("line breaks and tabs") << u"\n\t \n"_s;
    }

    void blankTextDoesNothing()
    {
        QFETCH(QString, typed);
        m_sheet->setTextInput(typed);
        QVERIFY(!m_sheet->canGenerate());
        // Called although canGenerate is false, so generateWithAI must itself ignore blank text
        // and not rely on a disabled button.
        m_sheet->generateWithAI();
        QVERIFY(m_rig->features.isEmpty());
        QVERIFY(!m_rig->foodLogs.pendingRatingPrompt());
        QVERIFY(m_rig->foodLogs.addingFoodTextInput());
        QVERIFY(m_rig->nothingInFlight());
    }
};

QTEST_MAIN(TestInputText)
#include "tst_input_text.moc"
