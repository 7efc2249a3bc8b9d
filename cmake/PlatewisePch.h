// The headers that nearly every C++ file of the project includes, directly or through Qt's generated code (moc,
// the QML type registrations and the compiled QML files), compiled once per target instead of once per file.
// A header is taken only where the target can see it: a library that does not link Qt Quick, say, gets no Qt Quick.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

#if __has_include(<QtQml/QQmlEngine>)
#include <QtQml/QJSValue>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQml/qqml.h>
#include <QtQml/qqmlprivate.h>
#endif

#if __has_include(<QtQuick/QQuickItem>)
#include <QtQuick/QQuickItem>
#endif

#if __has_include(<QCoro/QCoroTask>)
#include <QCoro/QCoroTask>
#endif

#if __has_include(<nlohmann/json.hpp>)
#include <nlohmann/json.hpp>
#endif
