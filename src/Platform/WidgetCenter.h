#pragma once

class Console;

// The home-screen widgets' host: asks every widget to read its shared data again.
class WidgetCenter
{
public:
    virtual ~WidgetCenter() = default;

    virtual void reloadAllTimelines() = 0;
};

// Linux has no home-screen widgets: each reload is only a console line "[WidgetCenter] reloadAllTimelines".
class ConsoleWidgetCenter final : public WidgetCenter
{
public:
    explicit ConsoleWidgetCenter(Console& console) : m_console(console) {}

    void reloadAllTimelines() override;

private:
    Console& m_console;
};
