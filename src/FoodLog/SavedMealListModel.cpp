/*
 * Presents a list of saved meals to views as rows with named roles. A whole new list is merged by
 * group id through replaceRows, while a deletion takes out one row directly; both change m_saved
 * between the matching begin and end signals. data() reads m_saved by row number, so the list and
 * the announced rows must stay in step.
 */
#include "SavedMealListModel.h"

SavedMealListModel::SavedMealListModel(QObject* parent) : RecordListModel(parent) {}

void SavedMealListModel::setSavedMeals(const QList<SavedMeal>& savedMeals)
{
    // With ids A, B held and B, C passed in, row 0 is removed and C inserted at row 1, while B is
    // kept.
    replaceRows(m_saved, savedMeals, [](const SavedMeal& saved) { return saved.group_id; });
}

void SavedMealListModel::removeAt(int row)
{
    // The check comes before any signal, since beginRemoveRows must not announce a row that is not
    // there.
    if (row < 0 || row >= m_saved.size()) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_saved.removeAt(row);
    endRemoveRows();
}

int SavedMealListModel::rowCount(const QModelIndex& parent) const
{
    return rowsUnder(parent, m_saved.size());
}

QVariant SavedMealListModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index)) {
        return {};
    }
    const SavedMeal& saved = m_saved[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return saved.name;
    case GroupIdRole:
        return saved.group_id;
    case TotalCaloriesRole:
        return QVariant::fromValue(saved.totalCalories);
    case TotalProteinRole:
        return saved.totalProtein;
    case TotalCarbsRole:
        return saved.totalCarbs;
    case TotalFatsRole:
        return saved.totalFats;
    case ImageUrlsRole:
        return imageUrlsValue(saved.imageUrls);
    case FirstImageUrlRole:
        return firstImageUrl(saved.imageUrls);
    case FoodCountRole:
        return int(saved.foods.size());
    case FoodsRole:
        // Converts the whole record to a map just to take one entry, so reading this role costs
        // more than the others.
        return saved.toVariantMap().value(QStringLiteral("foods"));
    default:
        return {};
    }
}

QHash<int, QByteArray> SavedMealListModel::roleNames() const
{
    return {
        {GroupIdRole, "groupId"},
        {NameRole, "name"},
        {TotalCaloriesRole, "totalCalories"},
        {TotalProteinRole, "totalProtein"},
        {TotalCarbsRole, "totalCarbs"},
        {TotalFatsRole, "totalFats"},
        {ImageUrlsRole, "imageUrls"},
        {FirstImageUrlRole, "firstImageUrl"},
        {FoodCountRole, "foodCount"},
        {FoodsRole, "foods"},
    };
}
