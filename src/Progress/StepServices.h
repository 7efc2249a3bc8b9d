#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AppLifecycle;
class StepCountReader;

// What the steps card runs on: the process's step reader and the app's scene phase. The signed-in shell hands one
// to the Plan tab, which gives it to the card.
class StepServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the signed-in shell")

public:
    struct Services
    {
        StepCountReader& reader;
        AppLifecycle& lifecycle;
    };

    explicit StepServices(const Services& services, QObject* parent = nullptr) : QObject(parent), m_services(services)
    {}

    StepCountReader& reader() const { return m_services.reader; }
    AppLifecycle& lifecycle() const { return m_services.lifecycle; }

private:
    Services m_services;
};
