#pragma once

#include "StepModel.h"

#include <QLocale>
#include <QStringList>

// "What Time Works For You?": breakfast, lunch and dinner times, each changed on 12-hour wheels in a half-height
// sheet. The times live here until "Next" copies all three into the answers; they start at 08:00, 13:00 and 20:00
// every time the page is shown.
class ReminderTimesStepModel : public StepModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(QStringList shownTimes READ shownTimes NOTIFY timesChanged)
    Q_PROPERTY(int changingTime READ changingTime NOTIFY changingTimeChanged)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY changingTimeChanged)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY changingTimeChanged)
    Q_PROPERTY(bool sheetHasWheels READ sheetHasWheels NOTIFY changingTimeChanged)
    Q_PROPERTY(int sheetHour READ sheetHour WRITE setSheetHour NOTIFY sheetChanged)
    Q_PROPERTY(int sheetMinute READ sheetMinute WRITE setSheetMinute NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetPeriod READ sheetPeriod WRITE setSheetPeriod NOTIFY sheetChanged)

public:
    ReminderTimesStepModel(StepContext context, double progress, QObject* parent = nullptr,
                           const QLocale& locale = QLocale());

    // Stored form, breakfast, lunch, dinner.
    QStringList times() const { return m_times; }
    // The locale's short times of the three rows ("8:00 AM"), or the row's fixed text for a time that cannot be read.
    QStringList shownTimes() const;
    // 0 while no sheet is open, else the row being changed (1 breakfast, 2 lunch, 3 dinner).
    int changingTime() const { return m_changing; }
    bool sheetOpen() const { return m_changing != 0; }
    QString sheetTitle() const;
    bool sheetHasWheels() const { return m_sheetHasWheels; }
    int sheetHour() const { return m_hour; }
    void setSheetHour(int hour);
    int sheetMinute() const { return m_minute; }
    void setSheetMinute(int minute);
    QString sheetPeriod() const { return m_period; }
    void setSheetPeriod(const QString& period);

    // A tap on row `row`'s time (1 to 3): opens the sheet with the wheels at that row's time.
    Q_INVOKABLE void openSheet(int row);
    // The sheet's "Save": the wheels' time becomes the row's; the sheet closes.
    Q_INVOKABLE void saveSheet();
    // The close button or a swipe down: the sheet closes and nothing changes.
    Q_INVOKABLE void dismissSheet();
    Q_INVOKABLE bool next();

Q_SIGNALS:
    void timesChanged();
    void changingTimeChanged();
    void sheetChanged();

private:
    QLocale m_locale;
    QStringList m_times;
    int m_changing = 0;
    bool m_sheetHasWheels = false;
    int m_hour = 8;
    int m_minute = 0;
    QString m_period = QStringLiteral("AM");
};
