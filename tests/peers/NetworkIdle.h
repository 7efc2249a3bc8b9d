#pragma once

#include "WaitCeiling.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <memory>

// Whether no request of `network` is under way: a reply is a child of its manager from the moment the request is
// made until it is deleted after its end.
inline bool isNetworkIdle(const QNetworkAccessManager& network)
{
    return network.findChildren<QNetworkReply*>().isEmpty();
}

// Waits until the network is idle. A check that nothing was sent waits on this instead of sleeping: once it holds,
// every request the code under test made has reached the peer.
inline bool waitForNetworkIdle(QNetworkAccessManager& network, int timeoutMs = WaitCeiling::kMs)
{
    return QTest::qWaitFor([&network] { return isNetworkIdle(network); }, timeoutMs);
}

// Waits until every call already queued on the main thread's event loop has run: a marker queued now runs after
// them. A check that a queued completion does not come a second time waits on this.
inline bool waitForQueuedCalls(int timeoutMs = WaitCeiling::kMs)
{
    auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [ran] { *ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&ran] { return *ran; }, timeoutMs);
}
