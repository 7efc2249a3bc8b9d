// LoopbackPeer seen from Qt's network stack, which is how the app reads the peers: streamed pieces arrive one by
// one, a body cut short (by its length or mid-stream) is an error, and a reply that never comes ends in the client's
// timeout.

#include "LoopbackPeer.h"
#include "WaitCeiling.h"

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
    // go out one by one. Each later piece waits for the test, which lets it go once the one before was read.
    const QList<QByteArray> pieces{"{\"n\":1}\n", "{\"n\":2}\n", "{\"n\":3}"};
    peer.on("GET", "/stream",
            PeerReply::chunked(200,
                               {{0ms, pieces[0].toStdString()},
                                {StreamPiece::kUntilReleased, pieces[1].toStdString()},
                                {StreamPiece::kUntilReleased, pieces[2].toStdString()}},
                               "application/json"));

    QList<QByteArray> reads;
    const auto reply = get(peer.url("/stream"), WaitCeiling::kMs);
    connect(reply.get(), &QNetworkReply::readyRead, this, [&] { reads.append(reply->readAll()); });
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(reads, pieces.mid(0, i), WaitCeiling::kMs);
        QVERIFY(finished.isEmpty());
        peer.release();
    }
    QVERIFY(finished.wait(WaitCeiling::kMs));

    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->rawHeader("Transfer-Encoding"), QByteArray("chunked"));
    QCOMPARE(reads, pieces);
    QVERIFY2(peer.unexpectedRequests().empty(), peer.describeUnexpected().c_str());

    // Qt keeps finished connections open for reuse; the peer closes each one after its reply, so that cannot hold
    // it up when it stops.
    QCOMPARE(reply->rawHeader("Connection").toLower(), QByteArray("close"));
    QElapsedTimer timer;
    timer.start();
    peer.stop();
    QVERIFY2(timer.elapsed() < WaitCeiling::kMs, QByteArray::number(timer.elapsed()).constData());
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

    const auto reply = get(peer.url("/cut"), WaitCeiling::kMs);
    QByteArray read;
    connect(reply.get(), &QNetworkReply::readyRead, this, [&] { read += reply->readAll(); });
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait(WaitCeiling::kMs));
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
    QVERIFY(finished.wait(WaitCeiling::kMs));
    QVERIFY(timer.elapsed() >= 250); // Qt runs the transfer timeout on a coarse timer (5 % early at most)
    // Qt reports its transfer timeout as a cancelled operation.
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    QCOMPARE(peer.requestCount(), std::size_t(1));

    // The peer's handler still waits for an answer it will never send; stopping releases it.
    timer.restart();
    peer.stop();
    QVERIFY2(timer.elapsed() < WaitCeiling::kMs, QByteArray::number(timer.elapsed()).constData());
}

QTEST_GUILESS_MAIN(TestLoopbackPeerQt)
#include "tst_loopback_peer_qt.moc"
