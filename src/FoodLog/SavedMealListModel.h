#pragma once

#include "FoodLogRecords.h"
#include "RecordListModel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// The person's saved meals, for the saved-meals list. A fetch brings the list to the backend's with row edits
// matched by group id (a meal saved elsewhere is one inserted row, a changed one one changed row), so the list
// the person looks at is not rebuilt each time it is shown; a deletion removes one row.
class SavedMealListModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Published by FoodLogsViewModel")

public:
    enum Role
    {
        GroupIdRole = Qt::UserRole + 1,
        NameRole,
        TotalCaloriesRole,
        TotalProteinRole,
        TotalCarbsRole,
        TotalFatsRole,
        ImageUrlsRole,     // list of text; undefined when absent
        FirstImageUrlRole, // empty text when there is no photo
        FoodCountRole,
        FoodsRole, // list of maps with the food record's keys, "id" as decimal text
    };
    Q_ENUM(Role)

    explicit SavedMealListModel(QObject* parent = nullptr);

    const QList<SavedMeal>& savedMeals() const { return m_saved; }
    void setSavedMeals(const QList<SavedMeal>& savedMeals);
    void removeAt(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SavedMeal> m_saved;
};
