#pragma once

#include "FoodLogRecords.h"
#include "RecordListModel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// The foods of one meal, for a meal card or the food editor. A change of the meal reaches the view row by row:
// a food added or removed is one inserted or removed row, an edited food one changed row. Ids are given as
// decimal text (`foodId`) and as a 64-bit integer (`foodIdValue`), never as a JavaScript number, which would drop
// digits beyond 2^53. An absent optional value reads as an invalid QVariant (undefined in QML).
class FoodListModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Obtained from a meal row of the meals list")

public:
    enum Role
    {
        FoodIdRole = Qt::UserRole + 1,
        FoodIdValueRole,
        NameRole,
        CaloriesRole,
        ProteinRole,
        CarbohydratesRole,
        FatsRole,
        ServingsRole,
        ServingSizeRole,
        GroupIdRole,
        LogDateRole,
        ImageUrlRole,
    };
    Q_ENUM(Role)

    explicit FoodListModel(QObject* parent = nullptr);

    const QList<FoodLog>& foods() const { return m_foods; }
    // Brings the list to `foods` with row edits matched by food id; resets only when ids repeat or reorder.
    void setFoods(const QList<FoodLog>& foods);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<FoodLog> m_foods;
};
