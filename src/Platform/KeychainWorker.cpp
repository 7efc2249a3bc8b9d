#include "KeychainWorker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>

KeychainWorker::KeychainWorker(SecureStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_threadContext(new QObject)
{
    m_thread.setObjectName(QStringLiteral("keychain"));
    m_threadContext->moveToThread(&m_thread);
    m_thread.start();
}

KeychainWorker::~KeychainWorker()
{
    // Queued after every job already handed in, so those still run (a sign-out's removals are not lost at exit).
    // The context comes back to this thread first, so that it can be deleted here once its thread has ended.
    QThread* const home = thread();
    QMetaObject::invokeMethod(
        m_threadContext,
        [this, home] {
            m_threadContext->moveToThread(home);
            m_thread.quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
    // The answers of those calls were queued to this object; delivered now, they resume every coroutine still
    // awaiting a call here, which would otherwise stay suspended (and allocated) for good once this object is gone.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    delete m_threadContext;
}

QCoro::Task<> KeychainWorker::runVoid(std::function<void(SecureStore&)> job)
{
    Hop hop(*this, std::move(job));
    co_await hop;
}

void KeychainWorker::dispatch(std::function<void(SecureStore&)> job, const QObject* context, std::function<void()> done)
{
    // The answer goes back through this object, which outlives every job; whether the caller's context still
    // exists is checked on this object's thread, where the context lives.
    QMetaObject::invokeMethod(
        m_threadContext,
        [this, job = std::move(job), receiver = QPointer<const QObject>(context), done = std::move(done)]() mutable {
            job(m_store);
            QMetaObject::invokeMethod(
                this,
                [receiver, done = std::move(done)] {
                    if (receiver) {
                        done();
                    }
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
