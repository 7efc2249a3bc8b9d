#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class ApiSession;
class Clock;
class Console;
class UserInfoViewModel;

// The macro goal editor sheet: one daily goal ("calorie", "protein", "carbs" or "fats") on a wheel of 1 to 9999, and
// "Save", which sends the goal to the backend itself (POST "/user/update_fitness_goal"), patches it into the
// published profile when the backend took it, closes the sheet and has the profile fetched again.
//
// A tap on "Save" while the wheel still turns saves the row the wheel comes to rest on: the save watches the wheel's
// row on the injected clock until it has stayed put for 0.3 s, for at most 2 s. A save once started runs to its end
// even when the sheet is dragged away. A save that fails says so in the tab view's error banner (through
// UserInfoViewModel::failureReported) and leaves the profile as the backend holds it.
class MacroGoalEditorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the macro goals grid for each presentation of the sheet")
    Q_PROPERTY(QString macroKey READ macroKey CONSTANT)
    // "Update " and the macro's display name ("Update Carbs").
    Q_PROPERTY(QString heading READ heading CONSTANT)
    // The goal on the wheel; the settled wheel value is written back into it.
    Q_PROPERTY(int value READ value NOTIFY valueChanged)
    // The wheel's row for value (value - minimum, inside the wheel's rows).
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY valueChanged)
    Q_PROPERTY(int minimum READ minimum CONSTANT)
    Q_PROPERTY(int maximum READ maximum CONSTANT)
    // True while a save runs: "Save" gives way to "Updating...".
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    static constexpr int kMinimum = 1;
    static constexpr int kMaximum = 9999;
    static constexpr std::chrono::milliseconds kSettleTime{300};
    static constexpr std::chrono::milliseconds kSettleDeadline{2000};
    static constexpr std::chrono::milliseconds kSettlePoll{50};
    static constexpr std::chrono::milliseconds kRequestTimeout{std::chrono::seconds(20)};

    struct Services
    {
        UserInfoViewModel& userInfo;
        ApiSession& api;
        Clock& clock;
        Console& console;
    };

    MacroGoalEditorModel(const Services& services, const QString& macroKey, int value, QObject* parent = nullptr);

    const QString& macroKey() const { return m_macroKey; }
    QString heading() const;
    int value() const { return m_value; }
    int selectedRow() const;
    int minimum() const { return kMinimum; }
    int maximum() const { return kMaximum; }
    bool isLoading() const { return m_isLoading; }

    // The wheel came on screen: the goal is clamped into 1...9999 and the save reads the wheel from now on.
    Q_INVOKABLE void wheelShown();
    // The wheel left the screen; a save then takes the value as it stands.
    Q_INVOKABLE void wheelGone();
    // The person's turn came to rest on a row: it becomes the goal.
    Q_INVOKABLE void rowSelected(int row);
    // The row under the wheel's selection band while the person turns it; the goal changes only when the turn
    // comes to rest, but a save started meanwhile waits on this row.
    Q_INVOKABLE void rowTurning(int row);
    // "Save": ignored while a save runs.
    Q_INVOKABLE void save();

    // The backend body key of a macro key ("calorie" gives "calorie_goal"); nullopt for any other key.
    static std::optional<QString> bodyKey(const QString& macroKey);

Q_SIGNALS:
    void valueChanged();
    void isLoadingChanged();
    // The save has finished (saved or not): the presenter closes the sheet.
    void closeRequested();
    // The save has run to its end, refetch started; the presenter may let this editor go.
    void finished();

private:
    void setValue(int value);
    void setLoading(bool loading);
    std::optional<int> wheelRow() const;

    static QCoro::Task<> runSave(QPointer<MacroGoalEditorModel> self, Services services, QString macroKey, int value);
    static QCoro::Task<int> settledWheelValue(QPointer<MacroGoalEditorModel> self, Clock& clock, int fallback);
    static QCoro::Task<bool> postFitnessGoal(Services services, QString macroKey, int value);
    static void applyGoalLocally(UserInfoViewModel& userInfo, const QString& macroKey, int value);

    Services m_services;
    QString m_macroKey;
    int m_value = 0;
    bool m_wheelShown = false;
    int m_wheelRow = 0;
    bool m_isLoading = false;
};
