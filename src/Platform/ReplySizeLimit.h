#pragma once

#include <QtGlobal>

#include <memory>

class QNetworkReply;

// Aborts a reply that is read whole once more than maxBytes of it have arrived, so a peer that keeps sending cannot
// make us hold an unbounded body. The returned flag turns true when that happened; it is shared with the watcher,
// which lives as long as the reply, so the caller may keep it past its own frame.
std::shared_ptr<const bool> abortWhenLargerThan(QNetworkReply* reply, qint64 maxBytes);
