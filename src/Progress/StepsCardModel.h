#pragma once

#include "StepsData.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

class HealthStepsLoader;
class StepServices;

// The steps card: today's steps and the calories they burn, the week's bars, or, while step reading is not
// connected, the invitation to connect. It starts not connected with no days, so the invitation shows until the
// first reload finishes. The screen sets `services`, then says when it appears and disappears.
class StepsCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StepServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool authorizationStatus READ authorizationStatus NOTIFY authorizationStatusChanged)
    Q_PROPERTY(QString stepsText READ stepsText NOTIFY dataChanged)
    Q_PROPERTY(QString caloriesText READ caloriesText NOTIFY dataChanged)
    // The top of the chart's scale and its marks (0 first), as the chart draws them.
    Q_PROPERTY(double yUpperBound READ yUpperBound NOTIFY dataChanged)
    Q_PROPERTY(QVariantList yAxisMarks READ yAxisMarks NOTIFY dataChanged)
    // One bar per day, oldest first: {label, today, value, fraction} (fraction of the scale, 0 to 1).
    Q_PROPERTY(QVariantList bars READ bars NOTIFY dataChanged)

public:
    explicit StepsCardModel(QObject* parent = nullptr);
    ~StepsCardModel() override;

    StepServices* services() const { return m_services; }
    void setServices(StepServices* services);

    bool authorizationStatus() const;
    const QList<StepsData>& data() const;
    QString stepsText() const;
    QString caloriesText() const;
    double yUpperBound() const;
    QVariantList yAxisMarks() const;
    QVariantList bars() const;

    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    // "Connect": asks for step reading unless it is connected already, then reloads whatever the answer.
    Q_INVOKABLE void connectTapped();

Q_SIGNALS:
    void servicesChanged();
    void authorizationStatusChanged();
    void dataChanged();

private:
    static QCoro::Task<> runConnect(QPointer<StepsCardModel> card);

    QPointer<StepServices> m_services;
    std::unique_ptr<HealthStepsLoader> m_loader;
    bool m_shown = false;
};
