#include "MealStreamRequest.h"

#include "ApiSession.h"
#include "Console.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Errors below HTTP: the reply never ended the way the peer meant it to, whatever status arrived first.
bool isTransportError(QNetworkReply::NetworkError error)
{
    const int code = static_cast<int>(error);
    return (code > 0 && code < 200) || error == QNetworkReply::ProtocolUnknownError ||
           error == QNetworkReply::ProtocolFailure;
}

Clock& systemClock()
{
    static SystemClock clock;
    return clock;
}

} // namespace

MealStreamRequest::MealStreamRequest(LineHandler onLine, EndHandler onEnd, Console& console, Clock& clock,
                                     std::chrono::milliseconds idleTimeout, QObject* parent)
    : QObject(parent), m_onLine(std::move(onLine)), m_onEnd(std::move(onEnd)), m_console(console), m_clock(clock),
      m_idleTimeout(idleTimeout)
{}

MealStreamRequest::~MealStreamRequest()
{
    m_idleCall.cancel();
    if (m_reply) {
        // Gone before its end: stop the transfer without reporting anything to handlers that may be gone too.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply.data();
    }
}

void MealStreamRequest::attach(QNetworkReply* reply)
{
    m_reply = reply;
    reply->setParent(this);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        noteArrival();
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            m_httpStatus = status.toInt();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, &MealStreamRequest::readAvailable);
    connect(reply, &QNetworkReply::finished, this, &MealStreamRequest::replyFinished);
    armIdleCall(m_idleTimeout);
}

void MealStreamRequest::armIdleCall(std::chrono::milliseconds delay)
{
    m_arrivedSinceArmed = false;
    m_idleCall = m_clock.schedule(delay, this, [this] { idleCallDue(); });
}

// Runs for every chunk, so it only notes the time.
void MealStreamRequest::noteArrival()
{
    m_lastArrival = m_clock.steadyTime();
    m_arrivedSinceArmed = true;
}

void MealStreamRequest::idleCallDue()
{
    if (!m_reply || m_ended) {
        return;
    }
    if (!m_arrivedSinceArmed) {
        // The call was armed for exactly what was left of the quiet spell, and nothing came since.
        timedOut();
        return;
    }
    // Bytes came after the call was armed, so the spell since the last of them is shorter than the timeout: wait for
    // the rest.
    const std::chrono::milliseconds quiet = m_clock.steadyTime() - m_lastArrival;
    armIdleCall(std::clamp(m_idleTimeout - quiet, std::chrono::milliseconds::zero(), m_idleTimeout));
}

void MealStreamRequest::timedOut()
{
    if (!m_reply || m_ended) {
        return;
    }
    // An unfinished line is dropped with the reply: it is known to be cut.
    dropReply();
    MealStreamEnd result;
    result.kind = MealStreamEnd::Kind::Timeout;
    result.errorText = QStringLiteral("The request timed out.");
    end(std::move(result));
}

// Stops the transfer without reading what it still holds; the reply cannot report anything after this.
void MealStreamRequest::dropReply()
{
    QNetworkReply* reply = m_reply;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    m_reply = nullptr;
}

void MealStreamRequest::failBeforeSending(QString errorText)
{
    QTimer::singleShot(0, this, [this, errorText = std::move(errorText)] {
        MealStreamEnd result;
        result.kind = MealStreamEnd::Kind::NotBuilt;
        result.errorText = errorText;
        end(std::move(result));
    });
}

void MealStreamRequest::readAvailable()
{
    if (!m_reply || m_ended) {
        return;
    }
    noteArrival();
    const QByteArray chunk = m_reply->readAll();
    if (takeChunk(chunk)) {
        handleLines(m_reader.feed(chunk));
    }
}

bool MealStreamRequest::takeChunk(const QByteArray& chunk)
{
    m_bytesRead += chunk.size();
    if (m_bytesRead <= kMaxReplyBytes) {
        return true;
    }
    // Whatever the reply still holds is left unread.
    dropReply();
    MealStreamEnd result;
    result.kind = MealStreamEnd::Kind::TransportError;
    result.errorText = QStringLiteral("The reply is larger than %1 bytes.").arg(kMaxReplyBytes);
    end(std::move(result));
    return false;
}

void MealStreamRequest::replyFinished()
{
    if (!m_reply || m_ended) {
        return;
    }
    QNetworkReply* reply = m_reply;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        m_httpStatus = status.toInt();
    }
    const QNetworkReply::NetworkError error = reply->error();

    MealStreamEnd result;
    if (isTransportError(error) || !m_httpStatus) {
        result.kind = MealStreamEnd::Kind::TransportError;
        result.errorText = reply->errorString();
    } else {
        // The whole body arrived: read what is left, including a last line without a line feed.
        const QByteArray rest = reply->readAll();
        if (!takeChunk(rest)) {
            return;
        }
        QPointer<MealStreamRequest> self(this);
        handleLines(m_reader.feed(rest));
        if (!self) {
            return;
        }
        handleLines(m_reader.finish());
        if (!self) {
            return;
        }
        const bool ok = *m_httpStatus >= 200 && *m_httpStatus <= 299;
        result.kind = ok ? MealStreamEnd::Kind::Finished : MealStreamEnd::Kind::HttpError;
        if (!ok) {
            result.errorText = QStringLiteral("HTTP status %1").arg(*m_httpStatus);
        }
    }
    reply->disconnect(this);
    reply->deleteLater();
    m_reply = nullptr;
    end(std::move(result));
}

void MealStreamRequest::handleLines(const QList<NdjsonLineReader::Line>& lines)
{
    QPointer<MealStreamRequest> self(this);
    for (const NdjsonLineReader::Line& line : lines) {
        switch (line.status) {
        case NdjsonLineReader::Line::Status::Ok:
            ++m_lineCount;
            if (m_onLine) {
                m_onLine(line.bytes);
            }
            break;
        case NdjsonLineReader::Line::Status::InvalidUtf8:
            m_console.print(QStringLiteral("Unknown data format, received data chunk: ") +
                            QString::fromUtf8(line.bytes));
            break;
        case NdjsonLineReader::Line::Status::TooLong:
            m_console.print(QStringLiteral("Unknown data format, received data chunk of %1 bytes (longer than the "
                                           "line limit)")
                                .arg(line.size));
            break;
        }
        if (!self || m_ended) {
            return;
        }
    }
}

void MealStreamRequest::end(MealStreamEnd result)
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_idleCall.cancel();
    result.httpStatus = m_httpStatus;
    result.lineCount = m_lineCount;
    if (result.kind == MealStreamEnd::Kind::Finished) {
        m_console.print(QStringLiteral("Task completed successfully."));
    } else if (result.kind != MealStreamEnd::Kind::NotBuilt) {
        m_console.print(QStringLiteral("Task completed with error: ") + result.errorText);
    }
    // Moved out first: the handler may drop the last reference to whatever the handlers captured.
    EndHandler onEnd = std::exchange(m_onEnd, {});
    m_onLine = {};
    deleteLater();
    if (onEnd) {
        onEnd(result);
    }
}

MealStreamClient::MealStreamClient(ApiSession& api, Console& console, Clock& clock, QObject* parent)
    : QObject(parent), m_api(api), m_console(console), m_clock(clock)
{}

MealStreamClient::MealStreamClient(ApiSession& api, Console& console, QObject* parent)
    : MealStreamClient(api, console, systemClock(), parent)
{}

MealStreamRequest* MealStreamClient::send(const QByteArray& method, const QString& path, const nlohmann::json& body,
                                          MealStreamRequest::LineHandler onLine, MealStreamRequest::EndHandler onEnd)
{
    auto* request = new MealStreamRequest(std::move(onLine), std::move(onEnd), m_console, m_clock, m_timeout, this);

    // The session prints which part of the URL is missing or wrong.
    const std::optional<QUrl> url =
        m_api.endpoint({ApiSession::missingKeySchemeLine(), ApiSession::invalidUrlLine()}, path);
    if (!url) {
        request->failBeforeSending(QStringLiteral("The request URL could not be built"));
        return request;
    }
    QByteArray bytes;
    try {
        if (!body.is_object()) {
            throw std::invalid_argument("the body is not a JSON object");
        }
        const std::string text = body.dump();
        bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    } catch (const std::exception& error) {
        const QString line = QStringLiteral("Error creating JSON body: ") + QString::fromUtf8(error.what());
        m_console.print(line);
        request->failBeforeSending(line);
        return request;
    }

    // No transfer timeout of Qt's: the request keeps its own idle timeout, on the clock.
    QNetworkRequest networkRequest = m_api.request(*url, std::nullopt);
    networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request->attach(m_api.network().sendCustomRequest(networkRequest, method, bytes));
    return request;
}
