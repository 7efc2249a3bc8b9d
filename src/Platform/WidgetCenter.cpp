/*
 * Turns a request to reload widgets into one console line.
 */
#include "WidgetCenter.h"

#include "Console.h"

void ConsoleWidgetCenter::reloadAllTimelines()
{
    m_console.print(QStringLiteral("[WidgetCenter] reloadAllTimelines"));
}
