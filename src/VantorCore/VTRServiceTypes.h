#pragma once

#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// Handed to the attribution services so they can report resolved deep links; owned by the host (see the core
// configuration). A null pointer means "no delegate".
class VTRDynamicLinksDelegate;

// The values the outside services take: a map from text keys to values of any kind (texts, numbers, truth
// values, nested maps and lists), as plain Qt values. An absent map is std::nullopt, which is not the same as an
// empty one.
using VTRDictionary = QVariantMap;
using VTROptionalDictionary = std::optional<QVariantMap>;

// The ad-mediation platform through which ad revenue was earned. The order of the cases is part of the contract:
// the attribution adapter maps a case to its client's network code by position.
enum class VTRAdMediationNetwork
{
    googleAdMob,
    ironSource,
    applovinMax,
    fyber,
    appodeal,
    admost,
    topon,
    tradplus,
    yandex,
    chartBoost,
    unity,
    toponPte,
    customMediation,
    directMonetization,
};

// A named performance trace. The raw value is the trace's name at the performance facility; traces compare and
// hash by it, because the performance adapter keeps its running traces keyed by trace.
class VTRPerformanceTrace
{
public:
    explicit VTRPerformanceTrace(QString rawValue) : m_rawValue(std::move(rawValue)) {}

    QString rawValue() const { return m_rawValue; }

    bool operator==(const VTRPerformanceTrace&) const = default;

private:
    QString m_rawValue;
};

inline size_t qHash(const VTRPerformanceTrace& trace, size_t seed = 0)
{
    return qHash(trace.rawValue(), seed);
}

// What the platform hands the app when it continues an activity begun elsewhere (a universal link, for example).
struct VTRUserActivity
{
    QString activityType;
    QUrl webpageUrl;
    VTRDictionary userInfo;

    // "<activityType> <webpage URL without query>", the form written into log details.
    QString description() const;
};

// A URL as log details show it: without user info, query or fragment, which may carry tokens.
QString vtrUrlForLog(const QUrl& url);

// An error reported to the crash reporter.
struct VTRError
{
    QString domain;
    qint64 code = 0;
    QString localizedDescription;
};
