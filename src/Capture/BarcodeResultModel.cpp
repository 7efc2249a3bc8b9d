/*
 * Counts servings of one found product and logs them as a text meal. logMeal() and cancel() share
 * m_closed, so whichever comes first ends the card with a single dismissed signal.
 */
#include "BarcodeResultModel.h"

#include "FoodLogsViewModel.h"

#include <limits>

BarcodeResultModel::BarcodeResultModel(BarcodeProductInfo product, FoodLogsViewModel& foodLogs, QObject* parent)
    : QObject(parent), m_product(std::move(product)), m_foodLogs(&foodLogs)
{}

QString BarcodeResultModel::servingsLabel() const
{
    return m_servings == 1 ? QStringLiteral("serving") : QStringLiteral("servings");
}

QString BarcodeResultModel::mealDescription() const
{
    // Two servings of "Oat Bar" at "40g" give "2 servings of Oat Bar (40g each)".
    return QString::number(m_servings) + QStringLiteral(" serving") +
           (m_servings > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(" of ") + m_product.name +
           QStringLiteral(" (") + m_product.servingSize + QStringLiteral(" each)");
}

void BarcodeResultModel::increment()
{
    if (m_servings == std::numeric_limits<qint64>::max()) {
        return;
    }
    ++m_servings;
    Q_EMIT servingsChanged();
}

void BarcodeResultModel::decrement()
{
    // Stops at one serving.
    if (m_servings < 2) {
        return;
    }
    --m_servings;
    Q_EMIT servingsChanged();
}

void BarcodeResultModel::logMeal()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    if (m_foodLogs) {
        m_foodLogs->logTextMeal(mealDescription());
        m_foodLogs->setAddingFood(false);
    }
    // Emitted even without a food log, so the card still closes.
    Q_EMIT dismissed();
}

// Leaves the adding-food flag alone, unlike logMeal().
void BarcodeResultModel::cancel()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    Q_EMIT dismissed();
}
