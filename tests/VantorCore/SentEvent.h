#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// One event that reached a service, as the event tests record it: the service, the event's name and its
// parameters (absent when the event went out without any).
struct Sent
{
    QString service;
    QString name;
    std::optional<QVariantMap> parameters;

    bool operator==(const Sent&) const = default;
};

// "amplitude login {method,source}", or "{nil}" without parameters; picked up by QCOMPARE.
inline char* toString(const Sent& sent)
{
    const QStringList keys = sent.parameters ? sent.parameters->keys() : QStringList{QStringLiteral("nil")};
    return qstrdup(qPrintable(sent.service + u' ' + sent.name + QStringLiteral(" {") + keys.join(u',') + u'}'));
}
