/*
 * Translates Qt's application state into three phases and signals only real changes of phase. The
 * starting phase is read on construction without a signal.
 */
#include "AppLifecycle.h"

#include <QGuiApplication>

QtAppLifecycle::QtAppLifecycle(QObject* parent)
    : AppLifecycle(parent), m_state(fromQt(QGuiApplication::applicationState()))
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &QtAppLifecycle::update);
}

AppLifecycle::State QtAppLifecycle::fromQt(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return State::Active;
    case Qt::ApplicationInactive:
        return State::Inactive;
    case Qt::ApplicationSuspended:
    case Qt::ApplicationHidden:
        break;
    }
    return State::Background;
}

void QtAppLifecycle::update(Qt::ApplicationState qtState)
{
    const State next = fromQt(qtState);
    // Suspended followed by Hidden stays in Background, so nothing is emitted.
    if (next == m_state)
        return;
    // Stored before the signals, so a handler that calls state() sees the new phase.
    m_state = next;
    Q_EMIT stateChanged(next);
    if (next == State::Active)
        Q_EMIT becameActive();
}
