/*
 * Records each upload, then settles it from a zero-delay timer or when the test picks it from the
 * held list; both routes end in deliver(). The mode is read when put() is called, so changing it
 * later leaves uploads already queued or held as they were. The bucket name and failure text are
 * read at delivery instead.
 */
#include "FakeCloudStorage.h"

#include <QTimer>

#include <utility>

FakeCloudStorage::FakeCloudStorage(QObject* parent) : QObject(parent) {}

void FakeCloudStorage::put(const QString& objectPath, const QByteArray& bytes, const QString& contentType,
                           QObject* context, Completion completion)
{
    m_puts.append({objectPath, bytes, contentType});
    Pending pending{objectPath, context, context != nullptr, std::move(completion)};
    if (m_mode == Mode::Hold) {
        m_pending.append(std::move(pending));
        return;
    }
    const bool succeed = m_mode == Mode::Succeed;
    QTimer::singleShot(0, this, [this, pending = std::move(pending), succeed] { deliver(pending, succeed); });
}

bool FakeCloudStorage::completePending(int index, bool succeed)
{
    if (index < 0 || index >= m_pending.size()) {
        return false;
    }
    const Pending pending = m_pending.takeAt(index);
    deliver(pending, succeed);
    return true;
}

void FakeCloudStorage::deliver(const Pending& pending, bool succeed)
{
    // A cleared QPointer looks like one never set, so hadContext tells a destroyed context, whose
    // completion is dropped, from a put made without one.
    if ((pending.hadContext && !pending.context) || !pending.completion) {
        return;
    }
    ++m_completions;
    CloudUploadResult result;
    if (succeed) {
        result.bucketPath = m_bucket + QLatin1Char('/') + pending.objectPath;
    } else {
        result.errorText = m_failureText;
    }
    pending.completion(result);
}
