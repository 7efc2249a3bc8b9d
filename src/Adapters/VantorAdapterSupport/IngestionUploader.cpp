/*
 * Queues JSON items under a mutex and posts them in batches from the uploader's own thread.
 * enqueue() and flush() only post a call to that thread, where sendNext() takes a batch and
 * finished() judges the answer, then either sends on, restarts the flush timer or starts the retry
 * timer. The in-flight reply, the retry timer and the shutdown flag each block sendNext(), which
 * keeps requests strictly one at a time. shutdown() bypasses sendNext() and drains the queue
 * itself.
 */
#include "IngestionUploader.h"

#include "VTRAdapterPrint.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

IngestionUploader::IngestionUploader(QNetworkAccessManager& network, Settings settings, RequestBuilder buildRequest,
                                     QObject* parent)
    : QObject(parent), m_network(network), m_settings(std::move(settings)), m_buildRequest(std::move(buildRequest)),
      m_flushTimer(this), m_retryTimer(this), m_nextRetryDelay(m_settings.retryDelay)
{
    // A batch size of 0 would make takeBatch() return nothing while items wait, so it is raised to
    // 1. maxHeld is forced into 1 to 500: 2000 becomes 500.
    m_settings.batchSize = std::max(1, m_settings.batchSize);
    m_settings.maxHeld = std::clamp(m_settings.maxHeld, 1, kMaxHeld);
    m_flushTimer.setSingleShot(true);
    m_retryTimer.setSingleShot(true);
    // Nothing can be sent once the manager is gone: the uploader goes with it (its owner holds it by QPointer).
    connect(&network, &QObject::destroyed, &network,
            [self = QPointer<IngestionUploader>(this)] { delete self.data(); });
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &IngestionUploader::flushBeforeQuit);
    }
    connect(&m_flushTimer, &QTimer::timeout, this, &IngestionUploader::sendNext);
    connect(&m_retryTimer, &QTimer::timeout, this, &IngestionUploader::sendNext);
}

IngestionUploader::~IngestionUploader()
{
    // abort() emits finished() at once, so the connection is cut first; otherwise finished() would
    // run on an object being destroyed.
    if (m_inFlight) {
        m_inFlight->disconnect(this);
        m_inFlight->abort();
    }
}

bool IngestionUploader::isAllowedAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    if (url.scheme() == QLatin1String("https")) {
        return true;
    }
    const QString host = url.host();
    return url.scheme() == QLatin1String("http") &&
           (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1"));
}

void IngestionUploader::enqueue(QJsonObject item)
{
    bool dropped = false;
    std::size_t held = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped) {
            return;
        }
        if (m_held.size() >= static_cast<std::size_t>(m_settings.maxHeld)) {
            m_held.pop_front();
            // exchange() returns the old flag, so only the first drop of an overflow is reported.
            // takeBatch() rearms the line once the queue has been emptied.
            dropped = !std::exchange(m_fullLineGiven, true);
        }
        m_held.push_back(std::move(item));
        held = m_held.size();
    }
    if (dropped) {
        VTRAdapterPrint::plain(
            m_settings.tag +
            QStringLiteral(" Upload queue full (%1 held), dropping the oldest").arg(m_settings.maxHeld));
    }
    QMetaObject::invokeMethod(
        this, [this, held] { scheduleAfterEnqueue(held); }, Qt::QueuedConnection);
}

void IngestionUploader::flush()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag outlives this call because one batch may not be enough. With 70 held and a
            // batch size of 30, the batches are 30, 30 and 10, and the flag lets finished() send
            // the last 10 without waiting for the interval.
            m_flushRequested = true;
            sendNext();
        },
        Qt::QueuedConnection);
}

void IngestionUploader::flushBeforeQuit()
{
    if (heldCount() == 0 && !m_inFlight) {
        return;
    }
    // The main event loop has ended: a local one runs the last requests, for a bounded time.
    QEventLoop loop;
    // The coroutine can outlive this function when the time limit ends the loop first. It
    // therefore shares ownership of the flag and holds the loop by QPointer instead of referring
    // to locals.
    auto done = std::make_shared<bool>(false);
    const auto finish = [](QPointer<IngestionUploader> self, std::shared_ptr<bool> finished,
                           QPointer<QEventLoop> waiting) -> QCoro::Task<> {
        if (self) {
            co_await self->shutdown();
        }
        *finished = true;
        if (waiting) {
            waiting->quit();
        }
    };
    // The task starts running immediately and may complete before returning. Its quit() would then
    // come before exec() and have no effect, which is why the flag is checked before the loop is
    // entered.
    QCoro::Task<> task = finish(this, done, &loop);
    Q_UNUSED(task)
    if (!*done) {
        QTimer::singleShot(kQuitFlushLimit, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

int IngestionUploader::heldCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_held.size());
}

void IngestionUploader::scheduleAfterEnqueue(std::size_t held)
{
    // A running timer is left alone, so a steady trickle of items cannot keep postponing the
    // upload.
    if (held >= static_cast<std::size_t>(m_settings.batchSize)) {
        sendNext();
    } else if (!m_flushTimer.isActive()) {
        m_flushTimer.start(m_settings.flushInterval);
    }
}

QJsonArray IngestionUploader::takeBatch()
{
    std::lock_guard lock(m_mutex);
    QJsonArray batch;
    while (!m_held.empty() && batch.size() < m_settings.batchSize) {
        batch.append(std::move(m_held.front()));
        m_held.pop_front();
    }
    if (m_held.empty()) {
        m_fullLineGiven = false;
    }
    return batch;
}

void IngestionUploader::putBack(const QJsonArray& batch)
{
    std::lock_guard lock(m_mutex);
    // The batch is older than anything held, so when room runs out it is the batch's oldest items that go.
    for (auto it = batch.end(); it != batch.begin();) {
        --it;
        // With maxHeld 500, 480 held and a batch of 30, the newest 20 return to the front in their
        // old order and the oldest 10 are lost without a line.
        if (m_held.size() >= static_cast<std::size_t>(m_settings.maxHeld)) {
            break;
        }
        m_held.push_front(it->toObject());
    }
}

QNetworkReply* IngestionUploader::post(const QJsonArray& batch)
{
    Request built = m_buildRequest(batch);
    built.request.setTransferTimeout(static_cast<int>(m_settings.transferTimeout.count()));
    // A redirect thus arrives in finished() as a 3xx status, which counts as refused and drops the
    // batch.
    built.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!built.request.hasRawHeader("Content-Type")) {
        built.request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    }
    return m_network.post(built.request, built.body);
}

void IngestionUploader::sendNext()
{
    if (m_inFlight || m_retryTimer.isActive() || m_shuttingDown) {
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped) {
            return;
        }
    }
    // This batch replaces the pending timed send; finished() starts the timer again if items
    // remain.
    m_flushTimer.stop();
    QJsonArray batch = takeBatch();
    if (heldCount() == 0) {
        m_flushRequested = false;
    }
    if (batch.isEmpty()) {
        return;
    }
    QNetworkReply* reply = post(batch);
    m_inFlight = reply;
    // The lambda keeps its own copy of the batch, since the items have already left the queue and
    // a failed upload must be able to put them back.
    connect(reply, &QNetworkReply::finished, this, [this, reply, batch] { finished(reply, batch); });
}

void IngestionUploader::finished(QNetworkReply* reply, QJsonArray batch)
{
    reply->deleteLater();
    // Cleared first, because sendNext() returns early while a reply is set.
    m_inFlight.clear();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP answer the attribute is empty and toInt() gives 0, which is treated like a
    // 5xx status.
    if (status >= 200 && status < 300) {
        m_nextRetryDelay = m_settings.retryDelay;
    } else if (status >= 500 || status == 0) {
        putBack(batch);
        if (m_shuttingDown) {
            return; // shutdown() sends it once more
        }
        const auto delay = m_nextRetryDelay;
        // With the default settings the waits are 2, 4, 8, 16, 32 and then 60 seconds, as 64
        // exceeds the maximum. Only a 2xx answer resets them.
        m_nextRetryDelay = std::min(m_nextRetryDelay * 2, m_settings.maxRetryDelay);
        VTRAdapterPrint::plain(m_settings.tag +
                               (status == 0 ? QStringLiteral(" Upload failed (no answer)")
                                            : QStringLiteral(" Upload failed (HTTP %1)").arg(status)) +
                               QStringLiteral(", retrying in %1 ms").arg(delay.count()));
        m_retryTimer.start(delay);
        return;
    } else {
        VTRAdapterPrint::plain(
            m_settings.tag +
            QStringLiteral(" Upload refused (HTTP %1), %2 items dropped").arg(status).arg(batch.size()));
    }
    if (m_shuttingDown) {
        return;
    }
    const int held = heldCount();
    if (held >= m_settings.batchSize || (held > 0 && m_flushRequested)) {
        sendNext();
    } else if (held > 0 && !m_flushTimer.isActive()) {
        m_flushTimer.start(m_settings.flushInterval);
    }
}

QCoro::Task<> IngestionUploader::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped) {
            co_return;
        }
    }
    QPointer<IngestionUploader> self(this);
    m_shuttingDown = true;
    m_flushTimer.stop();
    m_retryTimer.stop();
    if (m_inFlight) {
        // finished() was connected to the reply earlier, so it runs before this resumes and has
        // already put a failed batch back for the loop below.
        co_await qCoro(m_inFlight.data()).waitForFinished();
        if (!self) {
            co_return;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        // Set only after the wait, so items enqueued meanwhile are still sent. From here on
        // enqueue() adds nothing, which guarantees that the loop ends.
        m_stopped = true;
    }
    for (QJsonArray batch = takeBatch(); !batch.isEmpty(); batch = takeBatch()) {
        QNetworkReply* reply = post(batch);
        co_await qCoro(reply).waitForFinished();
        reply->deleteLater();
        if (!self) {
            co_return;
        }
    }
}
