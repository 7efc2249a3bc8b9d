// LoopbackPeer seen from Qt's network stack, which is how the app reads the peers: streamed pieces arrive one by
// one, a body cut short (by its length or mid-stream) is an error, and a reply that never comes ends in the client's
// timeout.

#include "LoopbackPeer.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(PeerReply)

class TestLoopbackPeerQt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chunkedPiecesArriveSeparately();
    void truncatedBodyIsAnError_data();
    void truncatedBodyIsAnError();
    void noAnswerTimesOutAndStopIsPrompt();

private:
    std::unique_ptr<QNetworkReply> get(const QUrl& url, int timeoutMs);

    QNetworkAccessManager m_network;
};

std::unique_ptr<QNetworkReply> TestLoopbackPeerQt::get(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    return std::unique_ptr<QNetworkReply>(m_network.get(request));
}

void TestLoopbackPeerQt::chunkedPiecesArriveSeparately()
{
    LoopbackPeer peer;
    // A type the server library would compress for a client that accepts gzip, as Qt's does: the pieces must still
    // go out one by one.
    peer.on("GET", "/stream",
            PeerReply::chunked(200, {{0ms, "{\"n\":1}\n"}, {250ms, "{\"n\":2}\n"}, {250ms, "{\"n\":3}"}},
                               "application/json"));

    struct Read
    {
        qint64 atMs;
        QByteArray data;
    };
    QList<Read> reads;
    QElapsedTimer timer;
    timer.start();
    const auto reply = get(peer.url("/stream"), 5000);
    connect(reply.get(), &QNetworkReply::readyRead, this, [&] { reads.append({timer.elapsed(), reply->readAll()}); });
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait(5000));

    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->rawHeader("Transfer-Encoding"), QByteArray("chunked"));
    QCOMPARE(reads.size(), 3);
    QCOMPARE(reads[0].data, QByteArray("{\"n\":1}\n"));
    QCOMPARE(reads[1].data, QByteArray("{\"n\":2}\n"));
    QCOMPARE(reads[2].data, QByteArray("{\"n\":3}"));
    for (int i = 1; i < reads.size(); ++i) {
        const qint64 gap = reads[i].atMs - reads[i - 1].atMs;
        QVERIFY2(gap >= 200, qPrintable(QStringLiteral("piece %1 came %2 ms after the one before").arg(i).arg(gap)));
    }
    QVERIFY2(peer.unexpectedRequests().empty(), peer.describeUnexpected().c_str());

    // Qt keeps finished connections open for reuse; that must not hold the peer up.
    timer.restart();
    peer.stop();
    QVERIFY2(timer.elapsed() < 500, QByteArray::number(timer.elapsed()).constData());
}

void TestLoopbackPeerQt::truncatedBodyIsAnError_data()
{
    QTest::addColumn<PeerReply>("cut");
    QTest::addColumn<QByteArray>("received"); // what the client still reads before the error
    QTest::newRow("body shorter than its Content-Length")
        << PeerReply::truncated(200, "{\"partial\":", 64) << QByteArray("{\"partial\":");
    QTest::newRow("chunked stream cut before its final chunk")
        << PeerReply::chunked(200, {{0ms, "{\"n\":1}\n"}, {50ms, "{\"n\":"}}).cutOff()
        << QByteArray("{\"n\":1}\n{\"n\":");
}

void TestLoopbackPeerQt::truncatedBodyIsAnError()
{
    QFETCH(PeerReply, cut);
    QFETCH(QByteArray, received);
    LoopbackPeer peer;
    peer.on("GET", "/cut", cut);

    const auto reply = get(peer.url("/cut"), 5000);
    QByteArray read;
    connect(reply.get(), &QNetworkReply::readyRead, this, [&] { read += reply->readAll(); });
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait(5000));
    read += reply->readAll();
    QVERIFY2(reply->error() != QNetworkReply::NoError, "a body cut short passed as complete");
    QCOMPARE(read, received);
}

void TestLoopbackPeerQt::noAnswerTimesOutAndStopIsPrompt()
{
    LoopbackPeer peer;
    peer.on("GET", "/never", PeerReply::noAnswer());

    QElapsedTimer timer;
    timer.start();
    const auto reply = get(peer.url("/never"), 300);
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait(5000));
    QVERIFY(timer.elapsed() >= 250); // Qt runs the transfer timeout on a coarse timer (5 % early at most)
    // Qt reports its transfer timeout as a cancelled operation.
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    QCOMPARE(peer.requestCount(), std::size_t(1));

    timer.restart();
    peer.stop();
    QVERIFY2(timer.elapsed() < 1000, QByteArray::number(timer.elapsed()).constData());
}

QTEST_GUILESS_MAIN(TestLoopbackPeerQt)
#include "tst_loopback_peer_qt.moc"
