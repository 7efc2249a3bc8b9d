#pragma once

#include "StepModel.h"

#include <QStringList>

// "How Old Are You?": month, day and year wheels that start at January 1, 2005. The wheels offer only real dates
// up to today: the day wheel has the days of the selected month and year, the month and year wheels stop at
// today, and a selection that no longer exists after another wheel turned moves to the nearest one that does.
class AgeStepModel : public StepModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(QStringList monthNames READ monthNames NOTIFY dateChanged)
    Q_PROPERTY(int firstYear READ firstYear CONSTANT)
    Q_PROPERTY(int lastYear READ lastYear CONSTANT)
    Q_PROPERTY(int monthCount READ monthCount NOTIFY dateChanged)
    Q_PROPERTY(int dayCount READ dayCount NOTIFY dateChanged)
    Q_PROPERTY(int month READ month WRITE setMonth NOTIFY dateChanged)
    Q_PROPERTY(int day READ day WRITE setDay NOTIFY dateChanged)
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY dateChanged)
    Q_PROPERTY(QString bornDate READ bornDate NOTIFY dateChanged)

public:
    static constexpr int kFirstYear = 1900;

    AgeStepModel(StepContext context, double progress, QObject* parent = nullptr);

    // The months the month wheel offers (`monthCount` of them), as the device's language names them, January
    // first; the answer keeps the English name.
    QStringList monthNames() const;
    int firstYear() const { return kFirstYear; }
    int lastYear() const { return today().year(); }
    // How many months, and days of the selected month, the wheels offer (fewer in the current year and month).
    int monthCount() const;
    int dayCount() const;

    int month() const { return m_date.month(); } // 1 to 12
    void setMonth(int month);
    int day() const { return m_date.day(); }
    void setDay(int day);
    int year() const { return m_date.year(); }
    void setYear(int year);

    QDate date() const { return m_date; }
    QString bornDate() const;
    qint64 age() const;

    // "Next": writes the birth date and the age, reports the age and moves on.
    Q_INVOKABLE bool next();

Q_SIGNALS:
    void dateChanged();

private:
    void select(int year, int month, int day);

    QDate m_date;
};
