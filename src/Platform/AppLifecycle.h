#pragma once

#include <QObject>

// The app's scene phase: whether it is in front and taking input, visible but inactive, or in the background.
class AppLifecycle : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Active,
        Inactive,
        Background
    };
    Q_ENUM(State)

    using QObject::QObject;

    virtual State state() const = 0;

Q_SIGNALS:
    // Emitted once per change of state().
    void stateChanged(AppLifecycle::State state);
    // Emitted on every change into Active (after stateChanged).
    void becameActive();
};

// The scene phase of the running QGuiApplication: Qt's Active and Inactive map to the same names, Suspended and
// Hidden both to Background.
class QtAppLifecycle final : public AppLifecycle
{
    Q_OBJECT

public:
    // Needs a QGuiApplication to exist.
    explicit QtAppLifecycle(QObject* parent = nullptr);

    State state() const override { return m_state; }

    static State fromQt(Qt::ApplicationState state);

private:
    void update(Qt::ApplicationState state);

    State m_state;
};
