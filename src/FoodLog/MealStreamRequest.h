#pragma once

#include "Clock.h"
#include "NdjsonLineReader.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>

class ApiSession;
class Console;
class QNetworkReply;

// How one streamed meal-logging request ended. Exactly one of these reaches the end handler.
struct MealStreamEnd
{
    enum class Kind
    {
        Finished,       // the reply ended normally with a 2xx status
        HttpError,      // the reply ended with a status outside 2xx (its lines were still handed over)
        TransportError, // the connection failed, the body was cut short or it grew past the reply cap
        Timeout,        // nothing arrived for the request's timeout
        NotBuilt,       // no "API_URL", an invalid URL or a body that cannot be serialised: nothing was sent
    };

    Kind kind = Kind::Finished;
    std::optional<int> httpStatus; // when an HTTP status line arrived
    int lineCount = 0;             // Ok lines handed to the line handler
    QString errorText;             // what went wrong, for a console line; empty for Finished

    bool succeeded() const { return kind == Kind::Finished; }
};

// One streamed meal-logging request (POST or PUT "/meal", "/meal/barcode") and the reading of its reply. Made by
// MealStreamClient::send(); each has its own line reader, so two logs in flight never mix their bytes.
//
// While the reply arrives, every complete line that is valid UTF-8 goes to the line handler at once, in order, on
// the main thread; nothing is decoded here. Lines are handed over whatever the HTTP status. A last line without a
// line feed is handed over when the reply ends normally (2xx or not); after a transport failure or a timeout an
// unfinished line is dropped, since it is known to be cut.
//
// Then the end handler is called exactly once, and never from inside send(). Console lines printed here:
//   - "API_URL is not set in the scheme environment variables" or "Invalid URL" (printed by the session), or
//     "Error creating JSON body: <error>", when the request cannot be built (then the end is NotBuilt);
//   - "Unknown data format, received data chunk: <line>" for a line that is not valid UTF-8 (decoded lossily), and
//     "Unknown data format, received data chunk of <n> bytes (longer than the line limit)" for a too-long line;
//   - at the end: "Task completed successfully." for Finished, else "Task completed with error: <errorText>".
// The idle timeout runs on the client's clock: it starts when the request is sent and starts over whenever bytes of
// the reply arrive; when it runs out the transfer is aborted and the end is a Timeout.
// A reply whose body grows past kMaxReplyBytes in all is aborted there and ends as a TransportError; the bytes of
// the chunk that crossed the cap are not read.
// The request deletes itself (deleteLater) after its end handler returns. Deleting it earlier (or its client)
// aborts the transfer and calls neither handler again.
class MealStreamRequest : public QObject
{
    Q_OBJECT

public:
    // A complete line: valid UTF-8, not empty, without its "\n" / "\r\n". The request may not be deleted from here.
    using LineHandler = std::function<void(const QByteArray& line)>;
    using EndHandler = std::function<void(const MealStreamEnd& end)>;

    // The most body bytes one reply may bring, however they are split into lines.
    static constexpr qint64 kMaxReplyBytes = qint64(16) << 20; // 16 MiB

    ~MealStreamRequest() override;

    bool hasEnded() const { return m_ended; }
    std::optional<int> httpStatus() const { return m_httpStatus; } // once the reply's headers arrived

private:
    friend class MealStreamClient;

    MealStreamRequest(LineHandler onLine, EndHandler onEnd, Console& console, Clock& clock,
                      std::chrono::milliseconds idleTimeout, QObject* parent);

    void attach(QNetworkReply* reply);
    void armIdleCall(std::chrono::milliseconds delay);
    void noteArrival();
    void idleCallDue();
    void timedOut();
    void dropReply();
    void failBeforeSending(QString errorText);
    void readAvailable();
    void replyFinished();
    bool takeChunk(const QByteArray& chunk); // false when it passed the cap and the request ended
    void handleLines(const QList<NdjsonLineReader::Line>& lines);
    void end(MealStreamEnd end);

    LineHandler m_onLine;
    EndHandler m_onEnd;
    Console& m_console;
    Clock& m_clock;
    std::chrono::milliseconds m_idleTimeout;
    // One call on the clock at a time, not one per chunk: arrivals only note their time, and the call, when it comes
    // due after bytes arrived, waits again for what is left of the quiet spell since the last of them.
    ScheduledCall m_idleCall;
    std::chrono::milliseconds m_lastArrival{}; // on the clock's steady timeline
    bool m_arrivedSinceArmed = false;
    NdjsonLineReader m_reader;
    QPointer<QNetworkReply> m_reply;
    std::optional<int> m_httpStatus;
    int m_lineCount = 0;
    qint64 m_bytesRead = 0;
    bool m_ended = false;
};

// Sends the streamed meal-logging requests. Each is built by the backend session like every other backend request
// (base URL, "X-App-Version", the bearer token while signed in), with "Content-Type: application/json", the body
// as a JSON object; the idle timeout below (on the given clock) and the reading of the reply are this class's own.
class MealStreamClient : public QObject
{
    Q_OBJECT

public:
    // An idle timeout: the request fails when nothing arrives for this long, however long the stream runs.
    static constexpr std::chrono::milliseconds kTimeout{std::chrono::seconds(60)};

    MealStreamClient(ApiSession& api, Console& console, Clock& clock, QObject* parent = nullptr);
    // On the system clock.
    MealStreamClient(ApiSession& api, Console& console, QObject* parent = nullptr);

    // Tests shorten it.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Sends method (e.g. "POST") to API_URL + path with body. Always returns a request, a child of this client;
    // when the request cannot be built its end (NotBuilt) comes on the next turn of the event loop.
    MealStreamRequest* send(const QByteArray& method, const QString& path, const nlohmann::json& body,
                            MealStreamRequest::LineHandler onLine, MealStreamRequest::EndHandler onEnd);

private:
    ApiSession& m_api;
    Console& m_console;
    Clock& m_clock;
    std::chrono::milliseconds m_timeout = kTimeout;
};
