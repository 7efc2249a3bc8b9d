#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "FoodLogsViewModel.h"
#include "UserInfoViewModel.h"

// The figures of the settings screen's widget previews: the calorie ring and the macros left, from the person's
// daily goals and the meals of the day the food log holds. Nothing is stored: every figure is worked out afresh
// from both view models, and `changed` fires whenever either publishes.
class WidgetPreviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo WRITE setUserInfo NOTIFY sourcesChanged)
    Q_PROPERTY(FoodLogsViewModel* foodLogs READ foodLogs WRITE setFoodLogs NOTIFY sourcesChanged)
    Q_PROPERTY(int calorieGoal READ calorieGoal NOTIFY changed)
    Q_PROPERTY(int caloriesEaten READ caloriesEaten NOTIFY changed)
    Q_PROPERTY(QString caloriesNumber READ caloriesNumber NOTIFY changed)
    Q_PROPERTY(QString caloriesLabel READ caloriesLabel NOTIFY changed)
    Q_PROPERTY(QString proteinAmount READ proteinAmount NOTIFY changed)
    Q_PROPERTY(QString proteinLabel READ proteinLabel NOTIFY changed)
    Q_PROPERTY(QString carbsAmount READ carbsAmount NOTIFY changed)
    Q_PROPERTY(QString carbsLabel READ carbsLabel NOTIFY changed)
    Q_PROPERTY(QString fatsAmount READ fatsAmount NOTIFY changed)
    Q_PROPERTY(QString fatsLabel READ fatsLabel NOTIFY changed)
    Q_PROPERTY(QString streak READ streak NOTIFY changed)
    Q_PROPERTY(double ringFraction READ ringFraction NOTIFY changed)

public:
    struct Totals
    {
        qint64 calorieGoal = 0;
        qint64 caloriesEaten = 0;
        double proteinLeft = 0.0;
        double carbsLeft = 0.0;
        double fatsLeft = 0.0;
        qint64 streak = 0;
    };

    explicit WidgetPreviewModel(QObject* parent = nullptr);

    UserInfoViewModel* userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfoViewModel* userInfo);
    FoodLogsViewModel* foodLogs() const { return m_foodLogs; }
    void setFoodLogs(FoodLogsViewModel* foodLogs);

    // Goals and sums as they stand; a missing profile, goal or streak counts as 0.
    Totals totals() const;

    int calorieGoal() const { return static_cast<int>(totals().calorieGoal); }
    int caloriesEaten() const { return static_cast<int>(totals().caloriesEaten); }
    QString caloriesNumber() const;
    QString caloriesLabel() const;
    QString proteinAmount() const { return macroAmount(totals().proteinLeft); }
    QString proteinLabel() const { return macroLabel(totals().proteinLeft, Macro::Protein); }
    QString carbsAmount() const { return macroAmount(totals().carbsLeft); }
    QString carbsLabel() const { return macroLabel(totals().carbsLeft, Macro::Carbs); }
    QString fatsAmount() const { return macroAmount(totals().fatsLeft); }
    QString fatsLabel() const { return macroLabel(totals().fatsLeft, Macro::Fats); }
    QString streak() const { return QString::number(totals().streak); }
    double ringFraction() const { return ringFraction(totals().calorieGoal, totals().caloriesEaten); }

    // The share of the ring the arc covers: eaten / goal, at most 1. A goal of 0 with something eaten is a full
    // ring; with nothing eaten (0 / 0) an empty one.
    static double ringFraction(qint64 goal, qint64 eaten);
    // Where the ring's knob sits in a frame of width x height: on the circle of radius width/2 - lineWidth/2,
    // starting at twelve o'clock and turning clockwise with the fraction.
    Q_INVOKABLE static QPointF knobCenter(double fraction, double width, double height, double lineWidth);

    enum class Macro
    {
        Protein,
        Carbs,
        Fats
    };
    static QString macroAmount(double left);
    static QString macroLabel(double left, Macro macro);

Q_SIGNALS:
    void sourcesChanged();
    void changed();

private:
    QPointer<UserInfoViewModel> m_userInfo;
    QPointer<FoodLogsViewModel> m_foodLogs;
    QMetaObject::Connection m_userInfoConnection;
    QMetaObject::Connection m_mealsConnection;
};
