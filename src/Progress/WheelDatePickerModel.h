#pragma once

#include "WeightServices.h"
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The month, day and year wheels of the weight entry's date picker, over the last 101 years. A day is kept within
// its month, a wheel that stops on a day after today rolls all three back to today (the wheels ignore their own
// changes for the half second that takes), and confirming gives noon of the chosen day, never later than now.
class WheelDatePickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(WeightServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(int month READ month NOTIFY selectionChanged)         // 0 = January
    Q_PROPERTY(int day READ day NOTIFY selectionChanged)             // day of the month minus 1
    Q_PROPERTY(int yearIndex READ yearIndex NOTIFY selectionChanged) // into years
    Q_PROPERTY(int daysInMonth READ daysInMonth NOTIFY selectionChanged)
    Q_PROPERTY(QStringList years READ years NOTIFY servicesChanged)
    Q_PROPERTY(QStringList monthNames READ monthNames CONSTANT)
    Q_PROPERTY(bool isAnimating READ isAnimating NOTIFY isAnimatingChanged)

public:
    enum Wheel
    {
        MonthWheel,
        DayWheel,
        YearWheel,
    };
    Q_ENUM(Wheel)

    // How long the wheels take to roll back to today.
    static constexpr int kRollBackMilliseconds = 500;

    explicit WheelDatePickerModel(QObject* parent = nullptr);

    WeightServices* services() const { return m_services; }
    void setServices(WeightServices* services);

    int month() const { return m_month; }
    int day() const { return m_day; }
    int yearIndex() const { return m_yearIndex; }
    int selectedYear() const;
    int daysInMonth() const;
    QStringList years() const;
    QStringList monthNames() const;
    bool isAnimating() const { return m_isAnimating; }

    // Sets the wheels to the day of `date` (now when it is invalid). The day is kept within that date's own month.
    Q_INVOKABLE void start(const QDateTime& date);
    // A wheel came to rest on a row.
    Q_INVOKABLE void pickMonth(int month);
    Q_INVOKABLE void pickDay(int day);
    Q_INVOKABLE void pickYear(int yearIndex);

    // Whether row `index` of `wheel` stands for a day after today, with the other two wheels as they are.
    Q_INVOKABLE bool isFutureRow(int wheel, int index) const;
    // Noon of the chosen day, but never later than now.
    Q_INVOKABLE QDateTime confirmedDate() const;

Q_SIGNALS:
    void servicesChanged();
    void selectionChanged();
    void isAnimatingChanged();

private:
    QDateTime now() const;
    bool isFuture(int year, int month, int day) const;
    void clampDay();
    void validate();
    void setAnimating(bool animating);

    QPointer<WeightServices> m_services;
    int m_month = 0;
    int m_day = 0;
    int m_yearIndex = 0;
    bool m_isAnimating = false;
};
