#pragma once

#include "FoodListModel.h"
#include "FoodLogRecords.h"
#include "RecordListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The meals of the day the dashboard shows, in display order. A meal has no id of its own, so rows are addressed
// by position. Fetching a day replaces the list: the meals that stay keep their rows, the others are removed and
// inserted; every other change is one row: a placeholder appended, a placeholder or an added-to meal replaced by the
// logged meal, an edited meal, a removed meal. Each row carries the model of its own foods (`foods`), kept in step
// row by row as the meal changes.
class MealListModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Published by FoodLogsViewModel")

public:
    enum Role
    {
        LogDateRole = Qt::UserRole + 1,
        TotalCaloriesRole,
        TotalProteinRole,
        TotalCarbsRole,
        TotalFatsRole,
        LoadingRole,       // the placeholder of a meal still being analysed
        BusyRole,          // loading, or the meal that a log adds to and whose reply is awaited
        ImageUrlsRole,     // list of text; undefined when the meal has no photo list
        FirstImageUrlRole, // empty text when there is no photo
        GroupIdRole,       // the group id of the first food, which names the meal towards the backend
        FoodCountRole,
        FoodsRole, // FoodListModel*
    };
    Q_ENUM(Role)

    explicit MealListModel(QObject* parent = nullptr);
    ~MealListModel() override;

    const QList<Meal>& meals() const { return m_meals; }
    // A new list (a day fetched): rows of the meals at both ends that stay are kept and changed in place, the rows
    // between removed and inserted. Returns early when nothing differs.
    void setMeals(const QList<Meal>& meals);
    void append(const Meal& meal);
    // The meal at `row` replaced in place: one changed row, and row edits in its foods.
    void replace(int row, const Meal& meal);
    void removeAt(int row);
    // The meal now at `row` waits for an add-to-meal reply: its BusyRole turns true. The mark follows that meal (by
    // group id) when rows move or the list is replaced, so no other meal ever shows it; nullopt clears it.
    void setBusyRow(std::optional<int> row);

    Q_INVOKABLE FoodListModel* foodsAt(int row) const;

    // True while setMeals() applies a new list as several row changes; replaced() follows once it is done.
    bool isReplacing() const { return m_replacing; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    // A new list was applied by setMeals(), after all its row changes.
    void replaced();

private:
    FoodListModel* makeFoods(const Meal& meal);
    void emitRowChanged(int row);

    QList<Meal> m_meals;
    QList<FoodListModel*> m_foods; // one per row, children of this model
    QString m_busyGroup;           // empty: no meal is busy
    bool m_replacing = false;
};
