#pragma once

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>

class QNetworkAccessManager;
class QNetworkReply;

// Sends items (one JSON object each: an event, a log entry) to an outside service's HTTP ingestion interface, in
// the background. Callers hand items in from any thread and never wait; the uploader lives on its network
// manager's thread and sends from there, one request at a time, in batches of at most `batchSize`: a batch goes
// out as soon as that many are held, or when `flushInterval` has passed since the first one arrived.
//
// Bounded: at most `maxHeld` items wait; one more drops the oldest, with one line per overflow. A batch answered
// with a 2xx status is done; a 4xx status drops it with one line (the service will never take it); a 5xx status
// or a connection error puts it back at the front and retries later, waiting twice as long each time up to
// `maxRetryDelay`. Redirects are not followed, so the service's key never travels to another address, and
// neither keys nor bodies appear in any line.
class IngestionUploader : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        QString tag; // the start of every line, e.g. "[VTRAmplitudeAdapter]"
        int batchSize = 30;
        std::chrono::milliseconds flushInterval{30000};
        int maxHeld = 500;
        std::chrono::milliseconds retryDelay{2000};
        std::chrono::milliseconds maxRetryDelay{60000};
        std::chrono::milliseconds transferTimeout{30000};
    };
    // The request for one batch: its address and headers, and its body.
    struct Request
    {
        QNetworkRequest request;
        QByteArray body;
    };
    using RequestBuilder = std::function<Request(const QJsonArray& batch)>;

    static constexpr int kMaxHeld = 500;
    // When the application quits, what is held gets one last try (shutdown()), waited for at most this long.
    static constexpr std::chrono::milliseconds kQuitFlushLimit{2000};

    // Sends through `network`; when the manager is destroyed, the uploader deletes itself, so hold it by QPointer.
    IngestionUploader(QNetworkAccessManager& network, Settings settings, RequestBuilder buildRequest,
                      QObject* parent = nullptr);
    ~IngestionUploader() override;

    // Whether an address may receive uploads: https, or plain http to the loopback interface (for local peers).
    static bool isAllowedAddress(const QUrl& url);

    // Any thread; returns at once.
    void enqueue(QJsonObject item);
    // Any thread: sends what is held now instead of waiting for the interval. While a request is in flight or a retry
    // waits, what is held goes out as soon as that is over.
    void flush();
    // On the uploader's thread: stops the timers, waits for the request in flight, then sends everything still
    // held, each batch once, without retrying. Items enqueued afterwards are not sent.
    QCoro::Task<> shutdown();

    int heldCount() const;

    // Called when the application is about to quit: runs shutdown() in a local event loop and returns when it has
    // finished or kQuitFlushLimit has passed.
    void flushBeforeQuit();

private:
    void scheduleAfterEnqueue(std::size_t held);
    void sendNext();
    void finished(QNetworkReply* reply, QJsonArray batch);
    QJsonArray takeBatch();
    void putBack(const QJsonArray& batch);
    QNetworkReply* post(const QJsonArray& batch);

    QNetworkAccessManager& m_network;
    Settings m_settings;
    RequestBuilder m_buildRequest;

    mutable std::mutex m_mutex;
    std::deque<QJsonObject> m_held;
    bool m_fullLineGiven = false;
    bool m_stopped = false;

    // Touched only on the uploader's thread.
    QTimer m_flushTimer;
    QTimer m_retryTimer;
    std::chrono::milliseconds m_nextRetryDelay;
    QPointer<QNetworkReply> m_inFlight;
    bool m_flushRequested = false; // flush() asked for what is held, which has not all gone out yet
    bool m_shuttingDown = false;
};
