/*
 * Answers each read inside the call itself, as not connected and with an empty list, after a
 * one-time console line.
 */
#include "StepSource.h"

#include "Console.h"

LinuxStepSource::LinuxStepSource(Console& console, QObject* parent) : StepSource(parent), m_console(console) {}

void LinuxStepSource::read(Reading done)
{
    if (!m_told) {
        m_told = true;
        m_console.print(QStringLiteral("[Steps] Step counts are not available on this system"));
    }
    done(false, {});
}
