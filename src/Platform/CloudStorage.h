#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class AppBundle;
class QNetworkAccessManager;

// The outcome of one upload to cloud storage.
struct CloudUploadResult
{
    std::optional<QString> bucketPath; // "<bucket>/<object path>" on success: no leading "/", no scheme
    QString errorText;                 // a description of the failure otherwise

    bool succeeded() const { return bucketPath.has_value(); }
};

// Cloud file storage: puts in-memory bytes as a new object into the default bucket. Objects are never overwritten
// or deleted by the app, and nothing but the content type is set on them.
class CloudStorage
{
public:
    using Completion = std::function<void(const CloudUploadResult& result)>;

    virtual ~CloudStorage() = default;

    // Stores bytes at objectPath (e.g. "posts/<UUID>.jpg") with the given content type. completion is called
    // exactly once, on the main thread and never from inside put(), unless context is destroyed first, in which
    // case it is not called at all.
    virtual void put(const QString& objectPath, const QByteArray& bytes, const QString& contentType, QObject* context,
                     Completion completion) = 0;

    // The name of the default bucket.
    virtual QString bucketName() const = 0;
    // The public URL prefix, ending in "/": prefix + bucket path is the address at which anyone can fetch an
    // object. Empty when it is not configured.
    virtual QString publicUrlPrefix() const = 0;
};

// The Info.plist keys that hold the build's cloud-storage settings.
namespace CloudStorageKeys {
inline constexpr char uploadUrl[] = "CLOUD_STORAGE_URL";              // where uploads go, e.g. "https://host/v0"
inline constexpr char bucket[] = "CLOUD_STORAGE_BUCKET";              // the default bucket's name
inline constexpr char publicUrlPrefix[] = "CLOUD_STORAGE_PUBLIC_URL"; // ends in "/"
} // namespace CloudStorageKeys

// Where and how HttpCloudStorage uploads.
struct CloudStorageConfig
{
    QUrl uploadUrl;          // base of the upload address
    QString bucket;          // the default bucket
    QString publicUrlPrefix; // ends in "/", or empty

    // The three settings from the bundle; keys that are missing or not text give empty values (uploads then fail).
    static CloudStorageConfig fromBundle(const AppBundle& bundle);
};

// Cloud storage over plain HTTP:
//
//   PUT <uploadUrl>/<bucket>/<object path>
//   Content-Type: <content type>
//   <the bytes>
//
// Any 2xx status stores the object. Without a usable upload URL or bucket every put fails (its completion still
// comes once, on a later turn of the event loop). Each put has an idle transfer timeout.
class HttpCloudStorage final : public QObject, public CloudStorage
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{std::chrono::seconds(60)};

    HttpCloudStorage(QNetworkAccessManager& network, CloudStorageConfig config, QObject* parent = nullptr);

    void put(const QString& objectPath, const QByteArray& bytes, const QString& contentType, QObject* context,
             Completion completion) override;
    QString bucketName() const override { return m_config.bucket; }
    QString publicUrlPrefix() const override { return m_config.publicUrlPrefix; }

    void setTransferTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // The address a put of objectPath goes to; invalid when the configuration cannot make one.
    QUrl objectUrl(const QString& objectPath) const;

private:
    QNetworkAccessManager& m_network;
    CloudStorageConfig m_config;
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
};
