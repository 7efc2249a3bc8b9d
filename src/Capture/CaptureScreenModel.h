#pragma once

#include "CaptureServices.h"
#include "FoodLogsViewModel.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// The set-up that the capture screens' models share: QML creates one for each showing of its screen and sets
// `services` and `foodLogs` on it; it starts once both are set and QML has finished creating it (or when start() is
// called). The dependencies are fixed from then on.
class CaptureScreenModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(CaptureServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(FoodLogsViewModel* foodLogs READ foodLogs WRITE setFoodLogs NOTIFY foodLogsChanged)

public:
    CaptureServices* services() const { return m_services; }
    void setServices(CaptureServices* services);
    FoodLogsViewModel* foodLogs() const { return m_foodLogs; }
    void setFoodLogs(FoodLogsViewModel* foodLogs);
    bool isStarted() const { return m_started; }

    void classBegin() override {}
    void componentComplete() override;
    // Calls started(); does nothing the second time or before both dependencies are set.
    void start();

Q_SIGNALS:
    void servicesChanged();
    void foodLogsChanged();

protected:
    explicit CaptureScreenModel(QObject* parent = nullptr) : QObject(parent) {}
    // Both dependencies are set and QML is done: the screen's own start.
    virtual void started() = 0;

private:
    QPointer<CaptureServices> m_services;
    QPointer<FoodLogsViewModel> m_foodLogs;
    bool m_started = false;
    bool m_componentComplete = false;
};
