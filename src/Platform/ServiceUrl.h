#pragma once

#include <QUrl>

// Outside services are reached over https; plain http is allowed only on a loopback host, where the development
// peer and the tests' peers run.
bool usesSecureOrLoopbackScheme(const QUrl& url);
