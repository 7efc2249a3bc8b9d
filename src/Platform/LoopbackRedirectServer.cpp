/*
 * Turns a browser's GET on a loopback port into one call of the handler and sends back the page it
 * returns. accept() wires each new socket to read(), which gathers bytes until the blank line that
 * ends the headers, then refuses the request or passes it to the handler. answer() writes the page
 * and closes the connection. What belongs to one connection (bytes so far, already answered) is
 * kept as dynamic properties on its socket, while m_closed holds for all of them. url() needs a
 * successful listen() first, because the port is chosen there.
 */
#include "LoopbackRedirectServer.h"

#include "Clock.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

QString decodeComponent(QByteArray text)
{
    // Plus signs are replaced before the percent escapes are decoded, so "a%2Bb+c" becomes "a+b
    // c". In the other order the escaped plus would turn into a space too.
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QString reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return QStringLiteral("OK");
    case 400:
        return QStringLiteral("Bad Request");
    case 404:
        return QStringLiteral("Not Found");
    case 405:
        return QStringLiteral("Method Not Allowed");
    default:
        return QStringLiteral("Status");
    }
}

} // namespace

QString LoopbackRedirectServer::Request::value(const QString& key) const
{
    // With a repeated key the first pair wins. Use has() to tell an absent key from one with an
    // empty value.
    for (const auto& [name, value] : query) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

bool LoopbackRedirectServer::Request::has(const QString& key) const
{
    return std::any_of(query.cbegin(), query.cend(), [&](const auto& pair) { return pair.first == key; });
}

LoopbackRedirectServer::LoopbackRedirectServer(Clock& clock, Handler handler, QObject* parent)
    : QObject(parent), m_clock(clock), m_handler(std::move(handler)), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackRedirectServer::accept);
}

bool LoopbackRedirectServer::listen()
{
    // Port 0 lets the system pick a free port, which serverPort() reports from then on.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

void LoopbackRedirectServer::close()
{
    // Closing the QTcpServer leaves sockets that were already accepted open, so read() checks this
    // flag to keep their requests from the handler.
    m_closed = true;
    m_server->close();
}

QUrl LoopbackRedirectServer::url(const QString& path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server->serverPort());
    url.setPath(path);
    return url;
}

void LoopbackRedirectServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // A pending socket starts out as a child of the QTcpServer. This object takes it over
        // until answer() lets it go.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The limit counts from the moment of acceptance, and bytes that trickle in do not extend
        // it.
        m_clock.schedule(readTimeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    }
}

void LoopbackRedirectServer::read(QTcpSocket* socket)
{
    // Bytes that follow an answered request are drained and dropped, so a connection gets one
    // answer.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // A request may arrive in pieces, so earlier bytes are put in front of the new ones before the
    // search for the blank line.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        // While the headers are unfinished, 16384 bytes are still kept waiting and 16385 get the
        // 400.
        if (buffer.size() > maxRequestBytes) {
            answer(socket, 400, QStringLiteral("Bad request"), QStringLiteral("The request is too large."));
        } else {
            socket->setProperty("buffer", buffer);
        }
        return;
    }
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")) {
        answer(socket, 400, QStringLiteral("Bad request"), QStringLiteral("This is not a request we understand."));
        return;
    }
    if (requestLine.at(0) != "GET") {
        answer(socket, 405, QStringLiteral("Not allowed"), QStringLiteral("Only GET is served here."));
        return;
    }
    if (m_closed) {
        answer(socket, 404, QStringLiteral("Not found"), QStringLiteral("This sign-in has already ended."));
        return;
    }
    const QByteArray target = requestLine.at(1);
    const qsizetype questionMark = target.indexOf('?');
    Request request;
    request.path = QString::fromUtf8(
        QByteArray::fromPercentEncoding(target.left(questionMark < 0 ? target.size() : questionMark)));
    if (questionMark >= 0) {
        // The text is split before it is decoded, so an escaped & or = stays inside its value.
        // "code=a&&x=b=c&flag" gives (code, a), (x, b=c) and (flag, empty).
        for (const QByteArray& pair : target.mid(questionMark + 1).split('&')) {
            if (pair.isEmpty()) {
                continue;
            }
            const qsizetype equals = pair.indexOf('=');
            request.query.append({decodeComponent(equals < 0 ? pair : pair.left(equals)),
                                  decodeComponent(equals < 0 ? QByteArray() : pair.mid(equals + 1))});
        }
    }
    // Answer before handing over: the handler may end the flow, and with it this server and the socket.
    const QPointer<QTcpSocket> guard(socket);
    const Page page = m_handler(request);
    // The guard is null if the handler's work deleted the socket, and then there is nothing left
    // to write to.
    if (guard) {
        answer(socket, page.status, page.title, page.message);
    }
}

void LoopbackRedirectServer::answer(QTcpSocket* socket, int status, const QString& title, const QString& message)
{
    socket->setProperty("answered", true);
    // The page must reach the browser even when the flow that owns the server ends right after this request.
    socket->setParent(nullptr);
    const QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") +
                         title.toHtmlEscaped() + QStringLiteral("</title></head><body><h1>") + title.toHtmlEscaped() +
                         QStringLiteral("</h1><p>") + message.toHtmlEscaped() + QStringLiteral("</p></body></html>");
    // Content-Length counts bytes, not characters, so the page is encoded first: "é" is one
    // character but two bytes.
    const QByteArray body = html.toUtf8();
    const QByteArray head = QStringLiteral("HTTP/1.1 %1 %2\r\n").arg(status).arg(reasonPhrase(status)).toLatin1() +
                            "Content-Type: text/html; charset=utf-8\r\n"
                            "Cache-Control: no-store\r\n"
                            "Referrer-Policy: no-referrer\r\n"
                            "Connection: close\r\n"
                            "Content-Length: " +
                            QByteArray::number(body.size()) + "\r\n\r\n";
    socket->write(head + body);
    socket->flush();
    // Qt sends what is still waiting before it disconnects. The disconnected signal then deletes
    // the socket, which has no parent to do so any more.
    socket->disconnectFromHost();
}
