#pragma once

#include "Console.h"

#include <QStringList>

// A Console that keeps every printed line, for tests to read back.
class CapturingConsole final : public Console
{
public:
    void print(const QString& line) override { m_lines.append(line); }

    QStringList lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
};
