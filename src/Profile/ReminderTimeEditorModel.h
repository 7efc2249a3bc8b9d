#pragma once

#include "UserInfoViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The editor of one meal's reminder time: the meal's title, the hour, minute and AM/PM wheels set to the stored
// time, and "Save", which writes the picked time into the view model's reminder times and stores all three.
//
// The wheels always show the time that "Save" writes: a stored text that is not a time of day sets them to
// 8:00 AM, and a stored minute off the quarter hours gets a row of its own on the minute wheel.
class ReminderTimeEditorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
    // 2 lunch, 3 dinner, any other value breakfast.
    Q_PROPERTY(int changingTimeFor READ changingTimeFor WRITE setChangingTimeFor NOTIFY changingTimeForChanged)
    Q_PROPERTY(QString mealTitle READ mealTitle NOTIFY changingTimeForChanged)
    Q_PROPERTY(int selectedHour READ selectedHour WRITE setSelectedHour NOTIFY selectionChanged)
    Q_PROPERTY(int selectedMinute READ selectedMinute WRITE setSelectedMinute NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedPeriod READ selectedPeriod WRITE setSelectedPeriod NOTIFY selectionChanged)
    // The minute wheel's rows: 0, 15, 30, 45, and the stored minute in its place when it is none of them.
    Q_PROPERTY(QVariantList minutes READ minutes NOTIFY minutesChanged)

public:
    static constexpr int kDefaultHour = 8;
    static constexpr int kDefaultMinute = 0;

    explicit ReminderTimeEditorModel(QObject* parent = nullptr);

    UserInfoViewModel* userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfoViewModel* userInfo);
    int changingTimeFor() const { return m_changingTimeFor; }
    void setChangingTimeFor(int mealCode);
    QString mealTitle() const;
    int selectedHour() const { return m_hour; }
    void setSelectedHour(int hour);
    int selectedMinute() const { return m_minute; }
    void setSelectedMinute(int minute);
    QString selectedPeriod() const { return m_period; }
    void setSelectedPeriod(const QString& period);
    QVariantList minutes() const;

    // The stored text of the edited meal; "00:00:00" while no times are known.
    QString currentTimeString() const;
    // The text "Save" writes now.
    QString pickedTimeString() const;

    // When the sheet comes into view: the wheels to the stored time, or to 8:00 AM when it is not a time of day.
    Q_INVOKABLE void load();
    // Writes the picked time into the edited meal's field (only when times are known), stores the three times
    // through the view model, and asks the sheet to close.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void userInfoChanged();
    void changingTimeForChanged();
    void selectionChanged();
    void minutesChanged();
    void closeRequested();

private:
    QPointer<UserInfoViewModel> m_userInfo;
    int m_changingTimeFor = 0;
    int m_hour = kDefaultHour;
    int m_minute = kDefaultMinute;
    QString m_period = QStringLiteral("AM");
    int m_extraMinute = -1; // a stored minute off the quarter hours, -1 when none
};
