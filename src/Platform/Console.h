#pragma once

#include <QString>

// Where the app's console lines go: standard output in the app, a capturing fake in tests.
class Console
{
public:
    virtual ~Console() = default;
    virtual void print(const QString& line) = 0;
};

// Writes each line to standard output and flushes, so lines interleave correctly with other output.
class StdoutConsole final : public Console
{
public:
    void print(const QString& line) override;
};
