/*
 * Answers each request before returning, with whatever status() gives; the first request also
 * prints a console line.
 */
#include "TrackingAuthorization.h"

#include "Console.h"

void LinuxTrackingAuthorization::requestAuthorization(std::function<void(int status)> answered)
{
    if (!m_told) {
        m_told = true;
        m_console.print(QStringLiteral(
            "[TrackingAuthorization] No tracking-permission prompt on this platform; the status stays not determined"));
    }
    answered(status());
}
