#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Switches the process's local time zone for one scope; Qt's local-time conversions follow TZ.
class TimeZoneScope
{
public:
    explicit TimeZoneScope(const QByteArray& zone)
        : m_hadPrevious(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_hadPrevious) {
            qputenv("TZ", m_previous);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    bool m_hadPrevious;
    QByteArray m_previous;
};
