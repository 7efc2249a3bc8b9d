#pragma once

#include "Clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The effective disabled state of the app's call-to-action button. It starts as the page's `disabled`, follows
// every later change of it, and, when `enableAfterSeconds` is set (0 or more), turns enabled that many seconds
// after the button came on screen, whatever `disabled` says at that moment.
class GradientButtonState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool disabled READ disabled WRITE setDisabled NOTIFY disabledChanged)
    Q_PROPERTY(
        int enableAfterSeconds READ enableAfterSeconds WRITE setEnableAfterSeconds NOTIFY enableAfterSecondsChanged)
    Q_PROPERTY(bool isDisabled READ isDisabled NOTIFY isDisabledChanged)

public:
    explicit GradientButtonState(QObject* parent = nullptr);

    // The clock the timed enabling runs on; by default the one attached to the QML engine (EngineClock).
    void setClock(Clock* clock) { m_clock = clock; }

    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    int enableAfterSeconds() const { return m_enableAfterSeconds; }
    void setEnableAfterSeconds(int seconds);
    bool isDisabled() const { return m_isDisabled; }

    // The button came on screen: starts the timed enabling, if any.
    Q_INVOKABLE void appeared();
    // A tap: runs the button's action (activated) only while the button is enabled, and says whether it did. A
    // grey button never acts.
    Q_INVOKABLE bool tap();

Q_SIGNALS:
    void disabledChanged();
    void enableAfterSecondsChanged();
    void isDisabledChanged();
    // The button was tapped while enabled: the page's action runs.
    void activated();

private:
    void setIsDisabled(bool isDisabled);

    Clock* m_clock = nullptr;
    bool m_disabled = false;
    int m_enableAfterSeconds = -1;
    bool m_isDisabled = false;
};
