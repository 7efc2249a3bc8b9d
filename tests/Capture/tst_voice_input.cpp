// The voice mode's state machine over a fake recogniser, microphone and permissions.

#include "CaptureRig.h"
#include "VoiceInputModel.h"
#include "WaitCeiling.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Exercises the voice mode from the first tap on the microphone to the logged meal, with fakes
// standing in for the devices. init() gives a test a fresh rig, open() builds the model on it, and
// startRecording() taps and waits until recording has begun. The tests then speak, fail or feed
// audio through the rig, addressing the recogniser by task id, and read back the model's status,
// transcript and flags. cleanup() takes the model down before the rig it points into.
class TestVoiceInput : public QObject
{
    Q_OBJECT

    std::unique_ptr<CaptureRig> m_rig;
    // Declared after m_rig because it holds pointers to the rig's services and food log; members
    // are destroyed in reverse order, so the model goes first.
    std::unique_ptr<VoiceInputModel> m_voice;

    // Marks the add-food screen as open, so that a test can tell whether logMeal() closed it. The
    // services and the food log are set before start().
    void open()
    {
        m_rig->foodLogs.setAddingFood(true);
        m_voice = std::make_unique<VoiceInputModel>();
        m_voice->setServices(&m_rig->services);
        m_voice->setFoodLogs(&m_rig->foodLogs);
        m_voice->start();
    }

    // Taps the microphone and waits for both permission answers.
    bool startRecording()
    {
        // The tap is a toggle, so call this only while nothing is recording; otherwise it would
        // stop the recording and the wait would run into its ceiling.
        m_voice->toggleRecording();
        return QTest::qWaitFor([&] { return m_voice->isRecording(); }, WaitCeiling::kMs);
    }

    // Reads the current id on each call. A test that needs the id after stopping or restarting
    // copies it first, because a new recording has another one.
    int task() const { return m_voice->currentTask(); }

private Q_SLOTS:
    void init() { m_rig = std::make_unique<CaptureRig>(); }

    void cleanup()
    {
        m_voice.reset();
        // A logged meal may still be on its way when the test body ends; unexpected requests are
        // checked only once the food log has settled.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->foodLogs.logsInFlight(), 0, WaitCeiling::kMs);
        QVERIFY2(m_rig->unexpected().isEmpty(), qPrintable(m_rig->unexpected()));
        m_rig.reset();
    }

    void recordingShowsPartialResultsAndStopsForReview()
    {
        open();
        QCOMPARE(m_voice->statusMessage(), u"Tap mic to describe your meal"_s);
        QVERIFY(startRecording());
        QCOMPARE(m_voice->statusMessage(), u"Listening…"_s);
        QCOMPARE(m_rig->permissions.sessionActivations, 1);

        m_rig->audio->feed("\x01\x00\x02\x00"_ba);
        // The bytes from the microphone must arrive unchanged, and under the id of the running
        // task.
        QCOMPARE(m_rig->recognizer.audio(task()), "\x01\x00\x02\x00"_ba);

        m_rig->recognizer.say(task(), u"two eggs"_s);
        m_rig->recognizer.say(task(), u"two eggs and toast"_s);
        QCOMPARE(m_voice->transcribedText(), u"two eggs and toast"_s); // replaced whole, never appended
        // Words alone are not enough: logging stays closed until the recording has stopped.
        QVERIFY(!m_voice->canLog());

        const int recorded = task();
        m_voice->toggleRecording();
        QVERIFY(!m_voice->isRecording());
        QVERIFY(!m_rig->audio->isRunning());
        // Stopping both ends and cancels the task. The whole lists are compared, so a second end
        // or cancel would fail here too.
        QCOMPARE(m_rig->recognizer.ended(), QList<int>{recorded});
        QCOMPARE(m_rig->recognizer.cancelled(), QList<int>{recorded});
        QCOMPARE(m_voice->statusMessage(), u"Review or edit, then tap 'Log Meal' to save"_s);
        QVERIFY(m_voice->canLog());
    }

    void finalResultStopsTheRecording()
    {
        open();
        QVERIFY(startRecording());
        // The last argument marks the result as final. The model must then stop by itself, without
        // a second tap, and before say() returns, since nothing here waits.
        m_rig->recognizer.say(task(), u"a banana"_s, true);
        QVERIFY(!m_voice->isRecording());
        QCOMPARE(m_voice->transcribedText(), u"a banana"_s);
    }

    // With an empty transcript there is nothing to review, so stopping leads back to the first
    // prompt instead of the review one.
    void stoppingWithNothingHeardGoesBackToIdle()
    {
        open();
        QVERIFY(startRecording());
        m_voice->stopRecording();
        QCOMPARE(m_voice->statusMessage(), u"Tap mic to describe your meal"_s);
        QVERIFY(!m_voice->canLog());
    }

    void errors_data()
    {
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("transcript");
        QTest::newRow("nothing heard") << QString() << u"Didn't catch that. Tap the mic to try again."_s << QString();
        QTest::newRow("some words heard") << u"rice"_s << u"Review or edit, then tap 'Log Meal' to save"_s << u"rice"_s;
    }

    void errors()
    {
        QFETCH(QString, heard);
        open();
        QVERIFY(startRecording());
        // For the empty row no result is sent at all, which differs from sending an empty one.
        if (!heard.isEmpty()) {
            m_rig->recognizer.say(task(), heard);
        }
        m_rig->recognizer.fail(task(), u"no speech detected"_s);
        QVERIFY(!m_voice->isRecording());
        QTEST(m_voice->statusMessage(), "status");
        QTEST(m_voice->transcribedText(), "transcript");
        // The error reaches the console in both rows, even where the words already heard let the
        // user carry on to the review.
        QCOMPARE(m_rig->linesStartingWith(u"Speech recognition error: "_s),
                 QStringList{u"Speech recognition error: no speech detected"_s});
    }

    // Recognition results carry a task id. Anything that arrives under the id of a finished
    // recording must change neither the text, the status nor the log.
    void staleTaskNeverTouchesTheNewRecording()
    {
        open();
        QVERIFY(startRecording());
        const int old = task();
        m_rig->recognizer.say(old, u"coffee"_s);
        m_voice->stopRecording();
        QVERIFY(startRecording());
        QVERIFY(task() != old);

        // Late answers of the first recording: ignored.
        m_rig->recognizer.say(old, u"coffee with milk"_s, true);
        m_rig->recognizer.fail(old, u"cancelled"_s);
        QVERIFY(m_voice->isRecording());
        // The earlier transcript survives the second start and is still "coffee"; had the late
        // final result got through, it would read "coffee with milk" and the recording would have
        // stopped.
        QCOMPARE(m_voice->transcribedText(), u"coffee"_s);
        QCOMPARE(m_voice->statusMessage(), u"Listening…"_s);
        QVERIFY(m_rig->linesStartingWith(u"Speech recognition error"_s).isEmpty());

        // The new recording's audio goes to its own task only.
        const QByteArray oldAudio = m_rig->recognizer.audio(old);
        m_rig->audio->feed("\x05\x00"_ba);
        QCOMPARE(m_rig->recognizer.audio(old), oldAudio);
        QCOMPARE(m_rig->recognizer.audio(task()), "\x05\x00"_ba);

        // Its first words replace the earlier transcript.
        m_rig->recognizer.say(task(), u"tea"_s);
        QCOMPARE(m_voice->transcribedText(), u"tea"_s);
    }

    // Both taps come before the event loop can deliver a permission answer, so both ask for
    // permission, yet only one may go on to start a task and the microphone.
    void twoQuickTapsGiveOneRecording()
    {
        open();
        m_voice->toggleRecording();
        m_voice->toggleRecording();
        // Waiting for the second request first ensures that both taps have asked before the starts
        // are counted.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->permissions.recordRequests, 2, WaitCeiling::kMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_voice->isRecording(), WaitCeiling::kMs);
        QCOMPARE(m_rig->recognizer.started().size(), 1);
        QCOMPARE(m_rig->audio->starts(), 1);
    }

    // The first column names the one thing that says no; refusals() compares it with the same
    // strings, so a new row needs a matching switch there.
    void refusals_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("status");
        QTest::newRow("no recogniser") << u"recogniser"_s << u"Voice input isn't available on this device."_s;
        QTest::newRow("recogniser busy")
            << u"available"_s << u"Voice input is temporarily unavailable. Check your connection and try again."_s;
        QTest::newRow("speech") << u"speech"_s << u"Enable Speech Recognition in Settings to log meals by voice."_s;
        QTest::newRow("microphone") << u"record"_s << u"Enable Microphone access in Settings to log meals by voice."_s;
        QTest::newRow("audio session") << u"session"_s << u"Couldn't access the microphone. Please try again."_s;
        QTest::newRow("audio engine") << u"engine"_s << u"Couldn't start recording. Please try again."_s;
    }

    void refusals()
    {
        QFETCH(QString, refused);
        QFETCH(QString, status);
        if (refused == u"recogniser"_s) {
            // A rig whose devices have no recogniser at all.
            CaptureServices services{CaptureServices::Services{
                m_rig->clock, m_rig->console, m_rig->haptics, m_rig->api.network(), m_rig->bundle, {}, {}}};
            // A local model is used because open() would connect m_voice to the rig's full
            // services. It is declared after the services it points to, so it is destroyed before
            // them.
            VoiceInputModel voice;
            voice.setServices(&services);
            voice.setFoodLogs(&m_rig->foodLogs);
            voice.start();
            voice.toggleRecording();
            // Compared without waiting: with no recogniser, the refusal must be there as soon as
            // the tap returns.
            QCOMPARE(voice.statusMessage(), status);
            return;
        }
        // Each switch stays on unless the row names it. For "speech", only speechGranted becomes
        // false, so the message can come from no other refusal.
        m_rig->recognizer.setAvailable(refused != u"available"_s);
        m_rig->permissions.speechGranted = refused != u"speech"_s;
        m_rig->permissions.recordGranted = refused != u"record"_s;
        m_rig->permissions.sessionWorks = refused != u"session"_s;
        m_rig->microphoneStarts = refused != u"engine"_s;
        open();
        m_voice->toggleRecording();
        QTRY_COMPARE_WITH_TIMEOUT(m_voice->statusMessage(), status, WaitCeiling::kMs);
        QVERIFY(!m_voice->isRecording());
        // A recognition task begun before the microphone failed must not be left running: every
        // started id has to be among the cancelled ones.
        if (refused == u"engine"_s) {
            QCOMPARE(m_rig->recognizer.cancelled(), m_rig->recognizer.started());
        }
    }

    void logMealSendsTheEditedTranscriptTrimmed()
    {
        open();
        QVERIFY(startRecording());
        m_rig->recognizer.say(task(), u"two eggs"_s);
        m_voice->stopRecording();
        // Stands for the user's edit in the review; the outer spaces and the line break must be
        // gone from the logged text, the inner spaces kept.
        m_voice->setTranscribedText(u"  two eggs and a banana \n"_s);
        m_voice->logMeal();
        // The screen closes and the transcript clears at once, while the text reaches the backend
        // later, hence the wait at the end.
        QVERIFY(!m_rig->foodLogs.addingFood());
        QCOMPARE(m_rig->features, QStringList{u"voice"_s});
        QVERIFY(m_voice->transcribedText().isEmpty());
        QCOMPARE(m_voice->statusMessage(), u"Tap mic to describe your meal"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->loggedTexts(), QStringList{u"two eggs and a banana"_s}, WaitCeiling::kMs);
    }

    // canLog() accepts text made only of spaces, so logMeal() itself has to stop when trimming
    // leaves nothing. The screen stays open and no feature use is recorded.
    void blankTranscriptLogsNothing()
    {
        open();
        m_voice->setTranscribedText(u"   \n "_s);
        QVERIFY(m_voice->canLog()); // the button stays ...
        m_voice->logMeal();         // ... and does nothing
        QVERIFY(m_rig->foodLogs.addingFood());
        QVERIFY(m_rig->features.isEmpty());
        QVERIFY(!m_rig->foodLogs.pendingRatingPrompt());
        QVERIFY(m_rig->nothingInFlight());
    }

    void leavingTheModeStopsTheRecording()
    {
        open();
        QVERIFY(startRecording());
        // A QPointer turns null when its object is destroyed, so it shows that the audio input
        // does not outlive the model. The task id is copied too, as task() needs the model.
        QPointer<FakeAudioInput> audio = m_rig->audio;
        const int recorded = task();
        m_voice.reset();
        QVERIFY(!audio);
        QCOMPARE(m_rig->recognizer.cancelled(), QList<int>{recorded});
    }
};

QTEST_MAIN(TestVoiceInput)
#include "tst_voice_input.moc"
