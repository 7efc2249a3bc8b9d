#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Clock;
class FoodLogsViewModel;

// The saved-meals cover: fetches the list each time it is shown and on a pull, logs a saved meal again and
// deletes one. The list is the food log's saved-meals model.
class SavedMealsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created with the dashboard")
    // True from a show or a pull until the fetch it started has returned.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    SavedMealsModel(FoodLogsViewModel& foodLogs, Clock& clock, QObject* parent = nullptr);

    bool loading() const { return m_loading; }

    // The cover came on screen, or the list was pulled: fetches the saved meals.
    Q_INVOKABLE void load();
    // "Add": reports the use of a core feature, logs the meal (which closes the cover) and asks for the rating
    // prompt a second later.
    Q_INVOKABLE void add(const QString& groupId);
    Q_INVOKABLE void remove(const QString& groupId, int index);

Q_SIGNALS:
    void loadingChanged();

private:
    void setLoading(bool loading);

    FoodLogsViewModel& m_foodLogs;
    Clock& m_clock;
    bool m_loading = false;
};
