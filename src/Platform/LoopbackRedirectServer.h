#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class Clock;
class QTcpServer;
class QTcpSocket;

// The app's end of a loopback redirect (RFC 8252): a tiny HTTP/1.1 server on 127.0.0.1 that the system browser is
// sent back to. It reads one GET per connection, hands its path and decoded query to a handler, writes the
// handler's page and closes. Anything else gets 404 or 405. Used only by OAuthWebLogin.
class LoopbackRedirectServer : public QObject
{
public:
    struct Request
    {
        QString path;
        QList<QPair<QString, QString>> query; // decoded form-style, in order

        // The first value under key, or a null string.
        QString value(const QString& key) const;
        bool has(const QString& key) const;
    };
    struct Page
    {
        int status = 200;
        QString title;
        QString message;
    };
    using Handler = std::function<Page(const Request& request)>;

    LoopbackRedirectServer(Clock& clock, Handler handler, QObject* parent = nullptr);

    // Listens on 127.0.0.1 on a free port.
    bool listen();
    // Stops listening; requests already on their way get 404 without reaching the handler.
    void close();
    // http://127.0.0.1:<port><path>
    QUrl url(const QString& path) const;

    // How long a connection may take to send its request before it is dropped.
    static constexpr std::chrono::milliseconds readTimeout{10000};
    static constexpr qsizetype maxRequestBytes = 16 * 1024;

private:
    void accept();
    void read(QTcpSocket* socket);
    static void answer(QTcpSocket* socket, int status, const QString& title, const QString& message);

    Clock& m_clock;
    Handler m_handler;
    QTcpServer* m_server;
    bool m_closed = false;
};
