/*
 * Passes each action of a page on to the callbacks of its context, which decide whether the visit
 * still counts.
 */
#include "StepModel.h"

#include "Console.h"

StepModel::StepModel(StepContext context, double progress, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_progress(progress)
{}

bool StepModel::back()
{
    return m_context.back();
}

// The change runs on a copy, so a refused write leaves the stored answers untouched.
bool StepModel::edit(const std::function<void(UserOnboarding&)>& change)
{
    UserOnboarding answers = m_context.record();
    change(answers);
    return m_context.write(answers);
}

bool StepModel::advance(int steps, int transitionMs)
{
    return m_context.advance(steps, transitionMs);
}

void StepModel::event(const QString& name, const QVariantMap& properties)
{
    m_context.analytics(name, properties);
}

void StepModel::print(const QString& line)
{
    m_context.console.print(line);
}
