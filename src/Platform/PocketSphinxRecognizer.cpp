/*
 * Turns raw audio into recognised text with PocketSphinx, keeping the decoding off the caller's
 * thread. The recogniser hands out task numbers and posts each request to a worker on its own
 * thread, where the queue keeps start, audio and end in calling order. The worker drops audio, end
 * and cancel requests whose number is not that of the open utterance, and reports back by emitting
 * the owner's signals from its own thread. The two sides share the availability flag, which is why
 * it is atomic.
 */
#include "SpeechRecognizer.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <pocketsphinx.h>

#include <atomic>

namespace {

// Lives on the recogniser's thread; every call reaches it queued, in order. One utterance at a time: starting a
// task ends whatever the previous one left open. The model is read when the first task starts: it takes a
// noticeable time and memory that a launch does not need.
class SphinxWorker final : public QObject
{
public:
    SphinxWorker(SpeechRecognizer& owner, std::atomic<bool>& available, const QString& modelDir)
        : m_owner(owner), m_available(available), m_modelDir(modelDir)
    {}

    ~SphinxWorker() override
    {
        if (m_decoder) {
            ps_free(m_decoder);
        }
    }

    bool load()
    {
        const QDir dir(m_modelDir);
        const QByteArray hmm = QFile::encodeName(dir.filePath(QStringLiteral("en-us")));
        const QByteArray lm = QFile::encodeName(dir.filePath(QStringLiteral("en-us.lm.bin")));
        const QByteArray dict = QFile::encodeName(dir.filePath(QStringLiteral("cmudict-en-us.dict")));
        // The log goes to /dev/null because PocketSphinx otherwise writes its progress to stderr.
        cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(),
                                       "-dict", dict.constData(), "-logfn", "/dev/null", nullptr);
        if (!config) {
            return false;
        }
        m_decoder = ps_init(config);
        // The decoder retains its own reference to the configuration, so this releases just the
        // one held here, whether or not ps_init succeeded.
        cmd_ln_free_r(config);
        return m_decoder != nullptr;
    }

    void start(int task)
    {
        if (!m_decoder && !(m_loadTried || load())) {
            m_loadTried = true;
            m_available = false;
            Q_EMIT m_owner.failed(task, QStringLiteral("The recogniser could not start listening"));
            return;
        }
        m_loadTried = true;
        // A task still open here is dropped without a final result.
        if (m_task != 0) {
            ps_end_utt(m_decoder);
        }
        // Cleared before the new utterance starts, so if that fails no task counts as open and
        // later audio is ignored.
        m_task = 0;
        if (ps_start_utt(m_decoder) < 0) {
            Q_EMIT m_owner.failed(task, QStringLiteral("The recogniser could not start listening"));
            return;
        }
        m_task = task;
        m_lastHypothesis.clear();
    }

    void append(int task, const QByteArray& samples)
    {
        if (task != m_task) {
            return;
        }
        // PocketSphinx counts 16-bit samples, not bytes: 3200 bytes make 1600 samples.
        const auto count = static_cast<size_t>(samples.size()) / sizeof(int16);
        if (ps_process_raw(m_decoder, reinterpret_cast<const int16*>(samples.constData()), count, FALSE, FALSE) < 0) {
            ps_end_utt(m_decoder);
            m_task = 0;
            Q_EMIT m_owner.failed(task, QStringLiteral("The recogniser could not read the audio"));
            return;
        }
        const QString text = hypothesis();
        // The hypothesis often stays the same from one block to the next, so a partial result goes
        // out only when the text is new and not empty.
        if (!text.isEmpty() && text != m_lastHypothesis) {
            m_lastHypothesis = text;
            Q_EMIT m_owner.result(task, text, false);
        }
    }

    void end(int task)
    {
        if (task != m_task) {
            return;
        }
        ps_end_utt(m_decoder);
        m_task = 0;
        // Read after the utterance has ended, when the decoder has finished its search. The final
        // result is sent even when the text is empty, so the listener learns that the task is
        // over.
        Q_EMIT m_owner.result(task, hypothesis(), true);
    }

    void cancel(int task)
    {
        if (task == m_task) {
            ps_end_utt(m_decoder);
            m_task = 0;
        }
    }

private:
    QString hypothesis()
    {
        int32 score = 0;
        const char* text = ps_get_hyp(m_decoder, &score);
        return text ? QString::fromUtf8(text) : QString();
    }

    SpeechRecognizer& m_owner;
    std::atomic<bool>& m_available;
    const QString m_modelDir;
    bool m_loadTried = false;
    ps_decoder_t* m_decoder = nullptr;
    // The task whose utterance is open, or 0 for none; real numbers start at 1.
    int m_task = 0;
    QString m_lastHypothesis;
};

class PocketSphinxRecognizer final : public SpeechRecognizer
{
public:
    explicit PocketSphinxRecognizer(const QString& modelDir)
    {
        m_thread.setObjectName(QStringLiteral("speech"));
        // Created without a parent, because Qt refuses to move an object that has one to another
        // thread.
        m_worker = new SphinxWorker(*this, m_available, modelDir);
        m_worker->moveToThread(&m_thread);
        // Deletes the worker on its own thread as that thread finishes.
        connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread.start();
    }

    ~PocketSphinxRecognizer() override
    {
        m_thread.quit();
        // The worker holds references to this object and its flag, so the thread must have stopped
        // before either is destroyed.
        m_thread.wait();
    }

    bool isAvailable() const override { return m_available; }

    int startTask() override
    {
        const int task = ++m_lastTask;
        post([this, task] { m_worker->start(task); });
        return task;
    }

    void appendAudio(int task, const QByteArray& samples) override
    {
        // The lambda holds its own QByteArray, which keeps the samples alive until the worker gets
        // to them.
        post([this, task, samples] { m_worker->append(task, samples); });
    }

    void endAudio(int task) override
    {
        post([this, task] { m_worker->end(task); });
    }

    void cancelTask(int task) override
    {
        post([this, task] { m_worker->cancel(task); });
    }

private:
    template <typename Fn> void post(Fn fn)
    {
        QMetaObject::invokeMethod(m_worker, std::move(fn), Qt::QueuedConnection);
    }

    QThread m_thread;
    SphinxWorker* m_worker = nullptr;
    // Until a start finds the model unreadable, a recogniser whose files are all there counts as available.
    std::atomic<bool> m_available = true;
    int m_lastTask = 0;
};

} // namespace

QString defaultSpeechModelDir()
{
    return QStringLiteral("/usr/share/pocketsphinx/model/en-us");
}

std::unique_ptr<SpeechRecognizer> makePocketSphinxRecognizer(const QString& modelDir)
{
    const QDir dir(modelDir);
    // Checked before any thread or decoder exists. With the default directory the first path is
    // /usr/share/pocketsphinx/model/en-us/en-us/mdef, inside the folder that load() passes as
    // -hmm.
    for (const char* name : {"en-us/mdef", "en-us.lm.bin", "cmudict-en-us.dict"}) {
        if (!QFileInfo::exists(dir.filePath(QString::fromLatin1(name)))) {
            return nullptr;
        }
    }
    return std::make_unique<PocketSphinxRecognizer>(modelDir);
}
