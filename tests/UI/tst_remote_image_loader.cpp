// Network photos: only https addresses are loaded (plain http to 127.0.0.1 only when a test allows it), each
// address is fetched once however often it is asked for, a failure is final, and a loaded picture is kept.

#include "LoopbackPeer.h"
#include "RemoteImageLoader.h"
#include "WaitCeiling.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

namespace {

// Encodes a 4 by 3 picture as PNG in memory, so the tests need no picture file. The size is what a
// later check recognises the loaded picture by. The std::string is built from the byte array's
// length, so zero bytes inside the PNG data survive.
std::string pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace

class TestRemoteImageLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyHttpsIsLoadable_data();
    void onlyHttpsIsLoadable();
    void refusedAddressesEndAtOnceWithoutARequest();
    void aPhotoIsFetchedOnceAndKept();
    void aFailedOrUnreadablePhotoIsNotRetried_data();
    void aFailedOrUnreadablePhotoIsNotRetried();
};

// Qt Test calls this before the test of the same name and then runs that test once per row. Values
// are streamed in column order, and the column names must match the QFETCH names.
void TestRemoteImageLoader::onlyHttpsIsLoadable_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loopbackAllowed");
    QTest::addColumn<bool>("loadable");

    QTest::newRow("https") << "https://cdn.example.com/a.jpg" << false << true;
    // Refused rows such as this one pass true for loopbackAllowed, which shows that the permission
    // opens plain http to the loopback address and nothing else.
    QTest::newRow("http") << "http://cdn.example.com/a.jpg" << true << false;
    QTest::newRow("file") << "file:///etc/passwd" << true << false;
    QTest::newRow("qrc") << "qrc:/qt/qml/Platewise/UI/icons/plus.svg" << true << false;
    QTest::newRow("data") << "data:image/png;base64,AAAA" << true << false;
    QTest::newRow("https without a host") << "https:///a.jpg" << false << false;
    QTest::newRow("relative") << "a.jpg" << true << false;
    QTest::newRow("loopback http, not allowed") << "http://127.0.0.1:8080/a.jpg" << false << false;
    QTest::newRow("loopback http, allowed") << "http://127.0.0.1:8080/a.jpg" << true << true;
    QTest::newRow("other http host, allowed loopback") << "http://10.0.0.1/a.jpg" << true << false;
}

void TestRemoteImageLoader::onlyHttpsIsLoadable()
{
    QFETCH(QString, address);
    QFETCH(bool, loopbackAllowed);
    QFETCH(bool, loadable);
    // Strict parsing keeps QUrl from repairing a malformed address before isLoadable sees it.
    QCOMPARE(RemoteImageLoader::isLoadable(QUrl(address, QUrl::StrictMode), loopbackAllowed), loadable);
}

void TestRemoteImageLoader::refusedAddressesEndAtOnceWithoutARequest()
{
    LoopbackPeer peer;
    QNetworkAccessManager network;
    RemoteImageLoader loader(network);
    QSignalSpy finished(&loader, &RemoteImageLoader::finished);
    // Without the test's permission even the loopback peer is refused.
    const QString address = QString::fromStdString(peer.baseUrl() + "/a.png");
    loader.load(address);
    loader.load(QStringLiteral("file:///etc/hostname"));
    // No event loop runs between the two calls and this check, so finished must be emitted from
    // inside load() for a refused address.
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished[0][1].toBool(), false);
    QVERIFY(loader.image(address).isNull());
    QCOMPARE(peer.requestCount(), std::size_t(0));
}

void TestRemoteImageLoader::aPhotoIsFetchedOnceAndKept()
{
    LoopbackPeer peer;
    peer.on("GET", "/a.png", PeerReply::text(200, pngBytes(), "image/png"));
    QNetworkAccessManager network;
    RemoteImageLoader loader(network);
    loader.setLoopbackHttpAllowed(true);
    QSignalSpy finished(&loader, &RemoteImageLoader::finished);
    const QString address = QString::fromStdString(peer.baseUrl() + "/a.png");
    loader.load(address);
    loader.load(address); // asked again while under way
    // Waiting here runs the event loop, which the network reply needs in order to arrive. Two
    // calls to load() must still end in a single finished signal.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, WaitCeiling::kMs);
    QCOMPARE(finished[0][1].toBool(), true);
    QCOMPARE(loader.image(address).size(), QSize(4, 3));
    // A kept picture is not announced again: finished stays at 1 and the peer has seen one
    // request.
    loader.load(address); // already there
    QCOMPARE(finished.count(), 1);
    QCOMPARE(peer.requestCount(), std::size_t(1));
    QCOMPARE(QString::fromStdString(peer.describeUnexpected()), QString());
}

void TestRemoteImageLoader::aFailedOrUnreadablePhotoIsNotRetried_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    // The body is a valid picture, so this row can fail only because of the status. The size is
    // passed explicitly because PNG data contains zero bytes, at which a plain C string would end.
    QTest::newRow("404") << 404 << QByteArray(pngBytes().c_str(), qsizetype(pngBytes().size()));
    // Here the status and the declared image/png type are both fine, so the failure has to come
    // from decoding the body.
    QTest::newRow("not a picture") << 200 << QByteArray("<html>no</html>");
}

void TestRemoteImageLoader::aFailedOrUnreadablePhotoIsNotRetried()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    LoopbackPeer peer;
    peer.on("GET", "/a.png", PeerReply::text(status, body.toStdString(), "image/png"));
    QNetworkAccessManager network;
    RemoteImageLoader loader(network);
    loader.setLoopbackHttpAllowed(true);
    QSignalSpy finished(&loader, &RemoteImageLoader::finished);
    const QString address = QString::fromStdString(peer.baseUrl() + "/a.png");
    loader.load(address);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, WaitCeiling::kMs);
    QCOMPARE(finished[0][1].toBool(), false);
    QVERIFY(loader.image(address).isNull());
    // The second call after a failure must neither send a request nor emit finished again, so a
    // caller can't count on a new signal for an address that has already failed.
    loader.load(address);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(peer.requestCount(), std::size_t(1));
}

QTEST_MAIN(TestRemoteImageLoader)
#include "tst_remote_image_loader.moc"
