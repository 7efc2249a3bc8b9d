#pragma once

#include "Clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The effective disabled state of the app's call-to-action button. It starts as the page's `disabled`, follows
// every later change of it, and, when `enableAfterSeconds` is set (0 or more), turns enabled that many seconds
// after the button came on screen, whatever `disabled` says at that moment. `locked` is a page rule on top of
// that (a goal weight below 1, say): while it holds the button is disabled, and neither the timer nor `disabled`
// opens it; once it lets go, the button is what the rules above make it.
class GradientButtonState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool disabled READ disabled WRITE setDisabled NOTIFY disabledChanged)
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY lockedChanged)
    Q_PROPERTY(
        int enableAfterSeconds READ enableAfterSeconds WRITE setEnableAfterSeconds NOTIFY enableAfterSecondsChanged)
    Q_PROPERTY(bool isDisabled READ isDisabled NOTIFY isDisabledChanged)

public:
    explicit GradientButtonState(QObject* parent = nullptr);

    // The clock the timed enabling runs on; by default the one attached to the QML engine (EngineClock).
    void setClock(Clock* clock) { m_clock = clock; }

    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    bool locked() const { return m_locked; }
    void setLocked(bool locked);
    int enableAfterSeconds() const { return m_enableAfterSeconds; }
    void setEnableAfterSeconds(int seconds);
    bool isDisabled() const { return m_locked || m_followsPage; }

    // The button came on screen: starts the timed enabling, if any.
    Q_INVOKABLE void appeared();
    // A tap: runs the button's action (activated) only while the button is enabled, and says whether it did. A
    // grey button never acts.
    Q_INVOKABLE bool tap();

Q_SIGNALS:
    void disabledChanged();
    void lockedChanged();
    void enableAfterSecondsChanged();
    void isDisabledChanged();
    // The button was tapped while enabled: the page's action runs.
    void activated();

private:
    void setFollowsPage(bool disabled);
    // Reports isDisabled when it is no longer `before`.
    void reportSince(bool before);

    Clock* m_clock = nullptr;
    bool m_disabled = false;
    bool m_locked = false;
    int m_enableAfterSeconds = -1;
    // What `disabled` and the timer make of the button, before the lock.
    bool m_followsPage = false;
};
