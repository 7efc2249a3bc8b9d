#pragma once

#include "FoodLogDates.h"
#include "FoodLogRecords.h"
#include "FoodLogServices.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class MealListModel;
class UserInfoViewModel;

// The meals of the day the dashboard shows, for the signed-in person: the fetch of one local calendar day, the day
// picked on the dashboard, and the rules that place a logged meal in that list. The rows live in a MealListModel;
// the logs and the edits change them through it, one row at a time.
class DayMealsStore : public QObject
{
    Q_OBJECT

public:
    // userInfo tells who is signed in.
    DayMealsStore(const FoodLogServices& services, UserInfoViewModel& userInfo, QObject* parent = nullptr);

    MealListModel* model() const { return m_model; }
    const QList<Meal>& meals() const;

    const std::optional<QDateTime>& selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const std::optional<QDateTime>& date);

    // GET "/meals" for the local calendar day that contains date, for the person signed in (nothing is sent when
    // nobody is). On success the day's meals replace the list (any placeholder included) and the widgets reload.
    // A reply is dropped when a later fetch was started meanwhile, so the list always ends as the day asked last.
    QCoro::Task<> fetch(QDateTime date);

    // The "log_date" of a new meal, or nullopt (the key is then left out): only while a day other than today is
    // selected; one minute after that day's last finished meal, else the selected instant, in UTC.
    std::optional<QString> logDateForNewMeal() const;

    // ---- Finding rows ----
    // The placeholder appended by the log with this token, while it is still loading.
    std::optional<int> indexOfPlaceholder(quint64 token) const;
    // The first meal whose group id is groupId; never matches an empty group id.
    std::optional<int> indexOfGroup(const QString& groupId) const;
    // Whether a logged meal belongs to the day the list holds (true before any day was fetched).
    bool isOnShownDay(const Meal& meal) const;

Q_SIGNALS:
    void selectedDateChanged();

private:
    ApiSession& m_api;
    UserInfoViewModel& m_userInfo;
    Console& m_console;
    Clock& m_clock;
    WidgetCenter& m_widgets;
    MealListModel* m_model;

    std::optional<QDateTime> m_selectedDate;
    quint64 m_fetchGeneration = 0;
    std::optional<FoodLogDates::DayWindow> m_shownDay; // the day whose meals the list holds
};
