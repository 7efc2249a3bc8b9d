// Cloud storage over HTTP against the loopback storage peer, and the recording fake the food log's tests use.

#include "CloudStorage.h"
#include "FakeAppBundle.h"
#include "FakeCloudStorage.h"
#include "FakeCloudStoragePeer.h"
#include "LoopbackPeer.h"
#include "NetworkIdle.h"
#include "WaitCeiling.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Encodes a real picture in memory, because the storage peer refuses an upload declared as JPEG
// whose bytes are not one.
QByteArray smallJpeg()
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(180, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() needs a device open for writing; the buffer then writes straight into the
    // byte array that is returned.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
    return bytes;
}

// A fresh UUID in each path keeps uploads apart, so two puts in one test never aim at the same
// object.
QString newPostPath()
{
    return QStringLiteral("posts/") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
           QStringLiteral(".jpg");
}

// What one put reported, and how often.
struct Outcome
{
    std::optional<CloudUploadResult> result;
    // Counted apart from the result, which a second report would simply overwrite; the count is
    // what exposes a completion that came twice.
    int count = 0;

    CloudStorage::Completion completion()
    {
        // The callback keeps a pointer to this Outcome, so the Outcome must stay where it is,
        // neither moved nor destroyed, until the put can no longer report.
        return [this](const CloudUploadResult& r) {
            result = r;
            ++count;
        };
    }
};

} // namespace

// Every test gets its own peer, storage and network manager, so recorded requests, stored objects
// and scripted failures do not carry over. Most tests start a put, wait in the event loop for its
// Outcome, then compare what the caller heard with what the peer saw.
class TestCloudStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void uploadsAndServesTheObject();
    void eachPutIsANewObject();
    void failures_data();
    void failures();
    void timesOut();
    void notConfigured_data();
    void notConfigured();
    void goneContextHearsNothing();
    void configFromBundle();
    void fakeCompletesAsTold();

private:
    CloudStorageConfig configFor(const FakeCloudStoragePeer& storage) const;

    std::unique_ptr<LoopbackPeer> m_peer;
    std::unique_ptr<FakeCloudStoragePeer> m_storage;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

void TestCloudStorage::init()
{
    m_peer = std::make_unique<LoopbackPeer>();
    m_storage = std::make_unique<FakeCloudStoragePeer>(*m_peer, "platewise-test");
    m_network = std::make_unique<QNetworkAccessManager>();
}

void TestCloudStorage::cleanup()
{
    // Read before the resets below, as the peer holds the record. It makes a test fail for
    // requests the peer did not expect, even if the test's own checks passed.
    QVERIFY2(m_peer->unexpectedRequests().empty(), m_peer->describeUnexpected().c_str());
    // Torn down in the reverse order of init(): the network manager goes before the peer it talks
    // to, and the storage before the peer it was built on.
    m_network.reset();
    m_storage.reset();
    m_peer.reset();
}

// Points the client at the given storage peer. With the bucket platewise-test, an object
// posts/X.jpg is then requested as /storage/platewise-test/posts/X.jpg.
CloudStorageConfig TestCloudStorage::configFor(const FakeCloudStoragePeer& storage) const
{
    CloudStorageConfig config;
    // Strict parsing turns a malformed address into an invalid URL instead of quietly repairing
    // it.
    config.uploadUrl = QUrl(QString::fromStdString(storage.uploadUrl()), QUrl::StrictMode);
    config.bucket = QString::fromStdString(storage.bucket());
    config.publicUrlPrefix = QString::fromStdString(storage.publicUrlPrefix());
    return config;
}

void TestCloudStorage::uploadsAndServesTheObject()
{
    HttpCloudStorage cloud(*m_network, configFor(*m_storage));
    const QByteArray jpeg = smallJpeg();
    const QString path = newPostPath();

    Outcome outcome;
    // There is no context object to guard this completion, so the Outcome itself has to live until
    // the transfer has ended.
    cloud.put(path, jpeg, QStringLiteral("image/jpeg"), nullptr, outcome.completion());
    QCOMPARE(outcome.count, 0); // never from inside put()
    QTRY_COMPARE_WITH_TIMEOUT(outcome.count, 1, WaitCeiling::kMs);

    QVERIFY2(outcome.result->succeeded(), qPrintable(outcome.result->errorText));
    // The reported path starts with the bucket name, so it can be appended to the public prefix as
    // it stands, which the fetch below relies on.
    QCOMPARE(*outcome.result->bucketPath, QStringLiteral("platewise-test/") + path);

    const auto requests = m_peer->requests();
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests[0].method, std::string("PUT"));
    QCOMPARE(requests[0].path, "/storage/platewise-test/" + path.toStdString());
    QCOMPARE(requests[0].header("Content-Type"), std::optional<std::string>("image/jpeg"));
    QCOMPARE(requests[0].headerCount("Authorization"), std::size_t(0));
    const auto objects = m_storage->objects();
    QCOMPARE(objects.size(), std::size_t(1));
    QCOMPARE(objects[0].objectPath, path.toStdString());
    QVERIFY(objects[0].bytes == jpeg.toStdString());
    QVERIFY(m_storage->rejections().empty());

    // The public prefix plus the bucket path is where the photo can be fetched.
    const QUrl photoUrl(cloud.publicUrlPrefix() + *outcome.result->bucketPath, QUrl::StrictMode);
    // The caller owns a reply returned by QNetworkAccessManager; the smart pointer deletes it even
    // when a check below leaves the test early.
    std::unique_ptr<QNetworkReply> reply(m_network->get(QNetworkRequest(photoUrl)));
    // Connected before the event loop runs again, so the end of the transfer cannot slip past the
    // spy.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait(WaitCeiling::kMs));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(reply->readAll(), jpeg);

    reply.reset();
    // Letting the network settle gives a stray second completion the chance to arrive before the
    // count is checked again.
    QVERIFY(waitForNetworkIdle(*m_network));
    QCOMPARE(outcome.count, 1);
}

void TestCloudStorage::eachPutIsANewObject()
{
    HttpCloudStorage cloud(*m_network, configFor(*m_storage));
    const QByteArray jpeg = smallJpeg();
    Outcome first;
    Outcome second;
    cloud.put(newPostPath(), jpeg, QStringLiteral("image/jpeg"), nullptr, first.completion());
    cloud.put(newPostPath(), jpeg, QStringLiteral("image/jpeg"), nullptr, second.completion());
    // Both uploads are under way together and may finish in either order, so one condition waits
    // for the pair.
    QTRY_VERIFY_WITH_TIMEOUT(first.count == 1 && second.count == 1, WaitCeiling::kMs);
    QVERIFY(first.result->succeeded() && second.result->succeeded());
    QVERIFY(*first.result->bucketPath != *second.result->bucketPath);
    QCOMPARE(m_storage->objects().size(), std::size_t(2));
}

void TestCloudStorage::failures_data()
{
    QTest::addColumn<int>("scriptedStatus"); // 0: no scripted failure
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<bool>("jpegBytes");
    QTest::addColumn<QString>("errorContains");
    // Tells the two sources of failure apart: a scripted status is not recorded as a rejection,
    // while an upload the peer itself turns down is recorded once.
    QTest::addColumn<bool>("rejectedByPeer");

    QTest::newRow("server error") << 500 << QStringLiteral("image/jpeg") << true << QStringLiteral("500") << false;
    QTest::newRow("forbidden") << 403 << QStringLiteral("image/jpeg") << true << QStringLiteral("403") << false;
    QTest::newRow("peer refuses another content type")
        << 0 << QStringLiteral("image/png") << true << QStringLiteral("400") << true;
    QTest::newRow("peer refuses bytes that are not JPEG")
        << 0 << QStringLiteral("image/jpeg") << false << QStringLiteral("400") << true;
}

void TestCloudStorage::failures()
{
    QFETCH(int, scriptedStatus);
    QFETCH(QString, contentType);
    QFETCH(bool, jpegBytes);
    QFETCH(QString, errorContains);
    QFETCH(bool, rejectedByPeer);

    if (scriptedStatus != 0) {
        // Scripted before the put and for one upload only, so exactly the request made below meets
        // this status.
        m_storage->failNextUploads(1, scriptedStatus);
    }
    HttpCloudStorage cloud(*m_network, configFor(*m_storage));
    Outcome outcome;
    cloud.put(newPostPath(), jpegBytes ? smallJpeg() : QByteArray("not a photo"), contentType, nullptr,
              outcome.completion());
    QTRY_COMPARE_WITH_TIMEOUT(outcome.count, 1, WaitCeiling::kMs);

    QVERIFY(!outcome.result->succeeded());
    QVERIFY2(outcome.result->errorText.contains(errorContains), qPrintable(outcome.result->errorText));
    QVERIFY(m_storage->objects().empty());
    QCOMPARE(m_storage->rejections().size(), std::size_t(rejectedByPeer ? 1 : 0));
    QVERIFY(waitForNetworkIdle(*m_network));
    QCOMPARE(outcome.count, 1);
}

void TestCloudStorage::timesOut()
{
    // A second peer takes the request and never answers. Keeping it apart from the fixture's peer
    // leaves that one without any traffic in this test.
    LoopbackPeer silent;
    silent.on("PUT", PathPattern::prefix("/storage/"), PeerReply::noAnswer());
    CloudStorageConfig config = configFor(*m_storage);
    // Only the address changes. The bucket is still appended, so the request path starts with
    // /storage/ and matches the silent rule.
    config.uploadUrl = QUrl(silent.baseUrlString() + QStringLiteral("/storage"), QUrl::StrictMode);
    HttpCloudStorage cloud(*m_network, config);
    // With no answer coming, this limit is what ends the transfer; a short one keeps the test
    // quick.
    cloud.setTransferTimeout(300ms);

    Outcome outcome;
    cloud.put(newPostPath(), smallJpeg(), QStringLiteral("image/jpeg"), nullptr, outcome.completion());
    QTRY_COMPARE_WITH_TIMEOUT(outcome.count, 1, WaitCeiling::kMs);
    QVERIFY(!outcome.result->succeeded());
    QCOMPARE(outcome.result->errorText, QStringLiteral("The upload timed out."));
}

void TestCloudStorage::notConfigured_data()
{
    QTest::addColumn<QString>("uploadUrl");
    QTest::addColumn<QString>("bucket");
    QTest::addColumn<QString>("objectPath");

    QTest::newRow("no upload URL") << QString() << QStringLiteral("b") << QStringLiteral("posts/A.jpg");
    // A bare word parses as a valid relative URL, so checking validity alone would let it through;
    // the missing host is what must be noticed.
    QTest::newRow("upload URL without host")
        << QStringLiteral("storage") << QStringLiteral("b") << QStringLiteral("posts/A.jpg");
    // The address in this row and the next is well-formed, which leaves the empty field as the
    // only cause of the failure.
    QTest::newRow("no bucket") << QStringLiteral("http://127.0.0.1:9/storage") << QString()
                               << QStringLiteral("posts/A.jpg");
    QTest::newRow("empty object path") << QStringLiteral("http://127.0.0.1:9/storage") << QStringLiteral("b")
                                       << QString();
}

void TestCloudStorage::notConfigured()
{
    QFETCH(QString, uploadUrl);
    QFETCH(QString, bucket);
    QFETCH(QString, objectPath);

    // The configuration is filled by position: upload URL, bucket, public prefix. The prefix stays
    // empty in all rows, and the last two are both strings, so a swap would still compile.
    HttpCloudStorage cloud(*m_network, {QUrl(uploadUrl, QUrl::StrictMode), bucket, QString()});
    QVERIFY(!cloud.objectUrl(objectPath).isValid());
    Outcome outcome;
    cloud.put(objectPath, smallJpeg(), QStringLiteral("image/jpeg"), nullptr, outcome.completion());
    // Even a failure that needs no network is reported later, so callers can rely on put()
    // returning before their completion runs.
    QCOMPARE(outcome.count, 0);
    QTRY_COMPARE_WITH_TIMEOUT(outcome.count, 1, WaitCeiling::kMs);
    QVERIFY(!outcome.result->succeeded());
    QVERIFY(!outcome.result->errorText.isEmpty());
    // Queued calls and network traffic are both drained, so a second report by either route would
    // show in the final count.
    QVERIFY(waitForQueuedCalls());
    QVERIFY(waitForNetworkIdle(*m_network));
    QCOMPARE(outcome.count, 1);
}

void TestCloudStorage::goneContextHearsNothing()
{
    HttpCloudStorage cloud(*m_network, configFor(*m_storage));
    Outcome outcome;
    auto context = std::make_unique<QObject>();
    cloud.put(newPostPath(), smallJpeg(), QStringLiteral("image/jpeg"), context.get(), outcome.completion());
    // Destroying the context straight after the put silences the completion but does not abort the
    // upload, which still has to reach the storage.
    context.reset();
    // No completion will come to wait for, so the object's arrival at the peer marks the progress
    // instead.
    QTRY_COMPARE_WITH_TIMEOUT(m_storage->objects().size(), std::size_t(1), WaitCeiling::kMs);
    QVERIFY(waitForNetworkIdle(*m_network));
    QCOMPARE(outcome.count, 0);
}

void TestCloudStorage::configFromBundle()
{
    FakeAppBundle bundle;
    bundle.set(QStringLiteral("CLOUD_STORAGE_URL"), QStringLiteral("https://files.example/v0"));
    bundle.set(QStringLiteral("CLOUD_STORAGE_BUCKET"), QStringLiteral("platewise-prod"));
    bundle.set(QStringLiteral("CLOUD_STORAGE_PUBLIC_URL"), QStringLiteral("https://cdn.example/"));
    const CloudStorageConfig config = CloudStorageConfig::fromBundle(bundle);
    QCOMPARE(config.uploadUrl, QUrl(QStringLiteral("https://files.example/v0")));
    QCOMPARE(config.bucket, QStringLiteral("platewise-prod"));
    QCOMPARE(config.publicUrlPrefix, QStringLiteral("https://cdn.example/"));

    QNetworkAccessManager network;
    HttpCloudStorage cloud(network, config);
    // The path of the upload URL is kept, then bucket and object path follow. The space becomes
    // %20, while the slash inside the object path stays a separator.
    QCOMPARE(cloud.objectUrl(QStringLiteral("posts/A B.jpg")).toString(QUrl::FullyEncoded),
             QStringLiteral("https://files.example/v0/platewise-prod/posts/A%20B.jpg"));

    // A number is not a setting; missing keys leave the values empty.
    FakeAppBundle wrong;
    wrong.set(QStringLiteral("CLOUD_STORAGE_BUCKET"), qint64(7));
    const CloudStorageConfig empty = CloudStorageConfig::fromBundle(wrong);
    QVERIFY(empty.uploadUrl.isEmpty());
    QVERIFY(empty.bucket.isEmpty());
    QVERIFY(empty.publicUrlPrefix.isEmpty());
}

void TestCloudStorage::fakeCompletesAsTold()
{
    FakeCloudStorage fake;
    // In this mode puts stay pending until the test finishes them by index, which lets it choose
    // both their order and their result.
    fake.setMode(FakeCloudStorage::Mode::Hold);
    Outcome first;
    Outcome second;
    fake.put(QStringLiteral("posts/1.jpg"), "a", QStringLiteral("image/jpeg"), nullptr, first.completion());
    fake.put(QStringLiteral("posts/2.jpg"), "b", QStringLiteral("image/jpeg"), nullptr, second.completion());
    QCOMPARE(fake.pendingCount(), 2);

    // Out of order, as two real uploads may finish.
    QVERIFY(fake.completePending(1, false));
    // Finishing index 1 first leaves the first put at index 0. Once that is done too, nothing is
    // pending, and the same index returns false.
    QVERIFY(fake.completePending(0, true));
    QVERIFY(!fake.completePending(0, true));
    QCOMPARE(first.count, 1);
    QCOMPARE(*first.result->bucketPath, fake.bucketName() + QStringLiteral("/posts/1.jpg"));
    QCOMPARE(second.count, 1);
    QCOMPARE(second.result->errorText, fake.failureText());

    fake.setMode(FakeCloudStorage::Mode::Succeed);
    Outcome third;
    fake.put(QStringLiteral("posts/3.jpg"), "c", QStringLiteral("image/jpeg"), nullptr, third.completion());
    // The fake keeps the rule of the HTTP client: a put that succeeds on its own still reports
    // only after put() has returned.
    QCOMPARE(third.count, 0);
    QTRY_COMPARE_WITH_TIMEOUT(third.count, 1, WaitCeiling::kMs);
    QVERIFY(third.result->succeeded());
    QCOMPARE(fake.puts().size(), 3);
    // Two completions made by hand and one automatic give three; the failed put counts as well.
    QCOMPARE(fake.completionCount(), 3);
}

QTEST_GUILESS_MAIN(TestCloudStorage)
#include "tst_cloud_storage.moc"
