#pragma once

#include "CaptureServices.h"
#include "FoodLogsViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The text sheet: what the person typed, logged trimmed through the text route, after which the sheet closes.
class InputTextModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(FoodLogsViewModel* foodLogs READ foodLogs WRITE setFoodLogs NOTIFY foodLogsChanged)
    Q_PROPERTY(QString textInput READ textInput WRITE setTextInput NOTIFY textInputChanged)
    // "Generate with AI" is enabled only while the trimmed text is not empty.
    Q_PROPERTY(bool canGenerate READ canGenerate NOTIFY textInputChanged)

public:
    explicit InputTextModel(QObject* parent = nullptr);

    CaptureServices* services() const { return m_services; }
    void setServices(CaptureServices* services);
    FoodLogsViewModel* foodLogs() const { return m_foodLogs; }
    void setFoodLogs(FoodLogsViewModel* foodLogs);
    const QString& textInput() const { return m_textInput; }
    void setTextInput(const QString& text);
    bool canGenerate() const { return !m_textInput.trimmed().isEmpty(); }

    // The button or the return key: with text left after trimming, reports "write", asks for the rating prompt,
    // logs the text and closes the sheet; otherwise does nothing.
    Q_INVOKABLE void generateWithAI();

Q_SIGNALS:
    void servicesChanged();
    void foodLogsChanged();
    void textInputChanged();

private:
    QPointer<CaptureServices> m_services;
    QPointer<FoodLogsViewModel> m_foodLogs;
    QString m_textInput;
};
