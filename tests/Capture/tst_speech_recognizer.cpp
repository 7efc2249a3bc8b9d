// The real recogniser: PocketSphinx with the US English model, fed a spoken meal that espeak-ng says at test time
// (resampled to 16 kHz mono), produces a transcript. The model is read when the first task starts, once for the
// whole program: under the sanitizers on a busy machine that alone can take minutes.

#include "AudioInput.h"
#include "SpeechRecognizer.h"
#include "WaitCeiling.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Loading the model and decoding with it is heavy work for PocketSphinx under the sanitizers, and a loaded machine
// stretches it by minutes; only a hang takes this long.
constexpr int kRecognizerCeilingMs = 5 * 60 * 1000;

struct Wave
{
    int sampleRate = 0;
    QList<qint16> samples; // mono
};

// The PCM samples of a 16-bit mono WAV file, or an empty Wave.
Wave readWave(const QByteArray& file)
{
    Wave wave;
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") {
        return wave;
    }
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        auto size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        const qsizetype body = at + 8;
        // espeak-ng writes to a pipe-friendly header whose data size may be unknown (0xFFFFFFFF).
        if (id == "data" && (size == 0 || body + qsizetype(size) > file.size())) {
            size = quint32(file.size() - body);
        }
        if (id == "fmt ") {
            wave.sampleRate = int(qFromLittleEndian<quint32>(file.constData() + body + 4));
        } else if (id == "data") {
            for (qsizetype i = body; i + 1 < body + qsizetype(size); i += 2) {
                wave.samples << qFromLittleEndian<qint16>(file.constData() + i);
            }
            return wave;
        }
        at = body + qsizetype(size) + (size % 2);
    }
    return wave;
}

// Linear interpolation to the recogniser's rate.
QByteArray resampled(const Wave& wave, int rate)
{
    QByteArray out;
    const double step = double(wave.sampleRate) / rate;
    for (double position = 0; position + 1 < wave.samples.size(); position += step) {
        const auto i = qsizetype(position);
        const double fraction = position - double(i);
        const auto value = qint16(std::lround(wave.samples[i] * (1 - fraction) + wave.samples[i + 1] * fraction));
        char bytes[2];
        qToLittleEndian(value, bytes);
        out.append(bytes, 2);
    }
    return out;
}

} // namespace

class TestSpeechRecognizer : public QObject
{
    Q_OBJECT

    std::unique_ptr<SpeechRecognizer> m_recognizer;

private Q_SLOTS:
    void initTestCase()
    {
        m_recognizer = makePocketSphinxRecognizer(defaultSpeechModelDir());
        QVERIFY2(m_recognizer, "the pocketsphinx-en-us model is needed (scripts/setup installs it)");
        QTRY_VERIFY_WITH_TIMEOUT(m_recognizer->isAvailable(), kRecognizerCeilingMs);
    }

    void cleanupTestCase() { m_recognizer.reset(); }

    void missingModelGivesNoRecognizer()
    {
        QTemporaryDir empty;
        QVERIFY(!makePocketSphinxRecognizer(empty.path()));
    }

    void spokenMealGivesATranscript()
    {
        const QString espeak = QStandardPaths::findExecutable(u"espeak-ng"_s);
        QVERIFY2(!espeak.isEmpty(), "espeak-ng is needed (scripts/setup installs it)");
        QTemporaryDir dir;
        const QString wavePath = dir.filePath(u"meal.wav"_s);
        QProcess say;
        say.start(espeak, {u"-v"_s, u"en-us"_s, u"-s"_s, u"130"_s, u"-w"_s, wavePath,
                           u"I had two eggs and a banana for breakfast"_s});
        QVERIFY(say.waitForFinished(WaitCeiling::kMs));
        QCOMPARE(say.exitCode(), 0);
        QFile file(wavePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Wave wave = readWave(file.readAll());
        QVERIFY(wave.sampleRate > 0);
        QVERIFY(wave.samples.size() > wave.sampleRate); // more than a second of speech
        const QByteArray audio = resampled(wave, AudioInput::kSampleRate);

        SpeechRecognizer* recognizer = m_recognizer.get();
        QSignalSpy results(recognizer, &SpeechRecognizer::result);
        QSignalSpy failures(recognizer, &SpeechRecognizer::failed);
        const int task = recognizer->startTask();
        constexpr qsizetype kPiece = 2048; // 1024 samples, as a microphone delivers them
        for (qsizetype at = 0; at < audio.size(); at += kPiece) {
            recognizer->appendAudio(task, audio.mid(at, kPiece));
        }
        recognizer->endAudio(task);
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty() && results.last().at(2).toBool(), kRecognizerCeilingMs);
        QVERIFY(failures.isEmpty());
        for (const QList<QVariant>& result : results) {
            QCOMPARE(result.at(0).toInt(), task);
        }
        const QString transcript = results.last().at(1).toString();
        qInfo().noquote() << "transcript:" << transcript;
        QVERIFY(!transcript.trimmed().isEmpty());
        // Partial results came while the audio was being read.
        QVERIFY(results.size() >= 2);
    }

    void cancelledTaskReportsNothing()
    {
        SpeechRecognizer* recognizer = m_recognizer.get();
        QSignalSpy results(recognizer, &SpeechRecognizer::result);
        const int cancelled = recognizer->startTask();
        recognizer->appendAudio(cancelled, QByteArray(32000, '\0'));
        recognizer->cancelTask(cancelled);
        recognizer->endAudio(cancelled);
        // A later task's final result marks the point by which the cancelled one would have answered.
        const int next = recognizer->startTask();
        recognizer->endAudio(next);
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), kRecognizerCeilingMs);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().at(0).toInt(), next);
    }
};

QTEST_GUILESS_MAIN(TestSpeechRecognizer)
#include "tst_speech_recognizer.moc"
