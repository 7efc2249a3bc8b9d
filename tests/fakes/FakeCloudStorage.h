#pragma once

#include "CloudStorage.h"

#include <QList>
#include <QObject>
#include <QPointer>

// A CloudStorage that records every put and completes it as the test says: at once (on the next turn of the event
// loop) with success or with a failure, or only when the test calls completePending().
class FakeCloudStorage final : public QObject, public CloudStorage
{
    Q_OBJECT

public:
    enum class Mode
    {
        Succeed, // each put succeeds on the next turn of the event loop
        Fail,    // each put fails on the next turn of the event loop with failureText()
        Hold,    // puts wait for completePending()
    };

    struct Put
    {
        QString objectPath;
        QByteArray bytes;
        QString contentType;
    };

    explicit FakeCloudStorage(QObject* parent = nullptr);

    void put(const QString& objectPath, const QByteArray& bytes, const QString& contentType, QObject* context,
             Completion completion) override;
    QString bucketName() const override { return m_bucket; }
    QString publicUrlPrefix() const override { return m_publicUrlPrefix; }

    void setMode(Mode mode) { m_mode = mode; }
    void setBucketName(const QString& bucket) { m_bucket = bucket; }
    void setPublicUrlPrefix(const QString& prefix) { m_publicUrlPrefix = prefix; }
    void setFailureText(const QString& text) { m_failureText = text; }
    QString failureText() const { return m_failureText; }

    QList<Put> puts() const { return m_puts; } // every put, in call order
    int pendingCount() const { return static_cast<int>(m_pending.size()); }
    // Completes the held put at index (0 = the oldest still held) now, with success or failure. False when there
    // is no such put.
    bool completePending(int index, bool succeed);
    int completionCount() const { return m_completions; } // completions delivered so far

private:
    struct Pending
    {
        QString objectPath;
        QPointer<QObject> context;
        bool hadContext = false;
        Completion completion;
    };

    void deliver(const Pending& pending, bool succeed);

    Mode m_mode = Mode::Succeed;
    QString m_bucket = QStringLiteral("platewise-test.appspot.com");
    QString m_publicUrlPrefix = QStringLiteral("https://storage.test/");
    QString m_failureText = QStringLiteral("The upload failed.");
    QList<Put> m_puts;
    QList<Pending> m_pending;
    int m_completions = 0;
};
