#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

// Waits until no request of `network` is under way: a reply is a child of its manager from the moment the request
// is made until it is deleted after its end. A check that nothing was sent waits on this instead of sleeping: once
// it holds, every request the code under test made has reached the peer.
inline bool waitForNetworkIdle(QNetworkAccessManager& network, int timeoutMs = 5000)
{
    return QTest::qWaitFor([&network] { return network.findChildren<QNetworkReply*>().isEmpty(); }, timeoutMs);
}
