#pragma once

#include "Haptics.h"
#include "UserOnboarding.h"

#include <QDate>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Console;

// What a question page may do to the onboarding around it. The router builds one for each visit of a page; once
// the person has moved on, `write` and `advance` refuse (a second tap on a page that is fading out changes nothing).
struct StepContext
{
    // Whether the page's visit is still the one on screen.
    std::function<bool()> current;
    std::function<UserOnboarding()> record;
    // Replaces the answers; false when the page's visit is over.
    std::function<bool(const UserOnboarding&)> write;
    // Moves the router `steps` screens on, cross-faded over `transitionMs`; false when the visit is over.
    std::function<bool(int steps, int transitionMs)> advance;
    // The progress line's back arrow.
    std::function<bool()> back;
    // A product-analytics event with its properties (none for most).
    std::function<void(const QString& name, const QVariantMap& properties)> analytics;
    Haptics& haptics;
    Console& console;
    QDate today;
};

// The base of every question page's model: the page's progress and back arrow, and the few things every step does
// to the onboarding (edit the answers, play a haptic, send an event, move on).
class StepModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(double progress READ progress CONSTANT)

public:
    StepModel(StepContext context, double progress, QObject* parent = nullptr);

    double progress() const { return m_progress; }
    // The progress line's back arrow: one screen back, without writing anything.
    Q_INVOKABLE bool back();

protected:
    // Every action starts here: a page that the person has already left does nothing more.
    bool isCurrent() const { return m_context.current(); }
    UserOnboarding record() const { return m_context.record(); }
    bool edit(const std::function<void(UserOnboarding&)>& change);
    bool advance(int steps, int transitionMs);
    void impact(HapticImpact style) { m_context.haptics.impact(style); }
    void event(const QString& name, const QVariantMap& properties = {});
    void print(const QString& line);
    QDate today() const { return m_context.today; }

private:
    StepContext m_context;
    double m_progress;
};
