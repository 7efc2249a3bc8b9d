#pragma once

#include "BarcodeProduct.h"
#include "FoodLogsViewModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The card shown over the camera when a scanned code names a known product: the person picks a whole number of
// servings (never below 1) and logs them as a typed description through the text route. "Cancel" only closes it.
class BarcodeResultModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the capture screen's model when a product is found")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString servingSize READ servingSize CONSTANT)
    Q_PROPERTY(qint64 servings READ servings NOTIFY servingsChanged)
    Q_PROPERTY(QString servingsText READ servingsText NOTIFY servingsChanged)
    Q_PROPERTY(QString servingsLabel READ servingsLabel NOTIFY servingsChanged)
    Q_PROPERTY(bool minusDimmed READ minusDimmed NOTIFY servingsChanged)

public:
    BarcodeResultModel(BarcodeProductInfo product, FoodLogsViewModel& foodLogs, QObject* parent = nullptr);

    const BarcodeProductInfo& product() const { return m_product; }
    QString name() const { return m_product.name; }
    QString servingSize() const { return m_product.servingSize; }
    qint64 servings() const { return m_servings; }
    QString servingsText() const { return QString::number(m_servings); }
    QString servingsLabel() const;
    bool minusDimmed() const { return m_servings <= 1; }
    // "N serving(s) of NAME (SIZE each)".
    QString mealDescription() const;

    Q_INVOKABLE void increment();
    Q_INVOKABLE void decrement();
    // Logs the description, closes the whole capture screen and then the card.
    Q_INVOKABLE void logMeal();
    // Closes the card only; nothing is logged.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void servingsChanged();
    void dismissed();

private:
    BarcodeProductInfo m_product;
    QPointer<FoodLogsViewModel> m_foodLogs;
    qint64 m_servings = 1;
    bool m_closed = false;
};
