/*
 * Holds the typed text and its two dependencies, signalling only real changes, and on request
 * sends the trimmed text to the food log.
 */
#include "InputTextModel.h"

#include "CaptureServices.h"
#include "FoodLogsViewModel.h"

InputTextModel::InputTextModel(QObject* parent) : QObject(parent) {}

void InputTextModel::setServices(CaptureServices* services)
{
    if (m_services == services) {
        return;
    }
    m_services = services;
    Q_EMIT servicesChanged();
}

void InputTextModel::setFoodLogs(FoodLogsViewModel* foodLogs)
{
    if (m_foodLogs == foodLogs) {
        return;
    }
    m_foodLogs = foodLogs;
    Q_EMIT foodLogsChanged();
}

void InputTextModel::setTextInput(const QString& text)
{
    if (m_textInput == text) {
        return;
    }
    m_textInput = text;
    Q_EMIT textInputChanged();
}

void InputTextModel::generateWithAI()
{
    // "  two eggs " is logged as "two eggs"; blanks alone trim to nothing and stop here.
    const QString text = m_textInput.trimmed();
    if (text.isEmpty() || !m_foodLogs) {
        return;
    }
    // Services are optional here: without them the meal is still logged and only its use goes
    // unreported.
    if (m_services) {
        m_services->featureUsed(QStringLiteral("write"));
    }
    m_foodLogs->setPendingRatingPrompt(true);
    m_foodLogs->logTextMeal(text);
    m_foodLogs->setAddingFoodTextInput(false);
}
