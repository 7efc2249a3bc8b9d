/*
 * Presents the foods of one meal to a view as rows with named roles. New foods come in through
 * setFoods(), where the base class turns the difference into row changes, and data() then reads
 * straight from the stored list. A new role needs an entry in the enum, in data() and in
 * roleNames().
 */
#include "FoodListModel.h"

namespace {

// Keeps an absent value apart from a real 0 or an empty text, which a plain default would merge.
template <typename T> QVariant optionalValue(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

FoodListModel::FoodListModel(QObject* parent) : RecordListModel(parent) {}

void FoodListModel::setFoods(const QList<FoodLog>& foods)
{
    // The id is the identity of a row: a food that keeps its id but has other values counts as
    // edited, not as removed and inserted.
    replaceRows(m_foods, foods, [](const FoodLog& food) { return food.id; });
}

int FoodListModel::rowCount(const QModelIndex& parent) const
{
    return rowsUnder(parent, m_foods.size());
}

QVariant FoodListModel::data(const QModelIndex& index, int role) const
{
    // Must come before the list access below, which does not allow a row out of range.
    if (!isRow(index)) {
        return {};
    }
    const FoodLog& food = m_foods[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return food.food_name;
    case FoodIdRole:
        return QString::number(food.id);
    case FoodIdValueRole:
        return QVariant::fromValue(food.id);
    case CaloriesRole:
        return optionalValue(food.calories);
    case ProteinRole:
        return optionalValue(food.protein);
    case CarbohydratesRole:
        return optionalValue(food.carbohydrates);
    case FatsRole:
        return optionalValue(food.fats);
    case ServingsRole:
        return optionalValue(food.servings);
    case ServingSizeRole:
        return optionalValue(food.serving_size);
    case GroupIdRole:
        return optionalValue(food.group_id);
    case LogDateRole:
        return optionalValue(food.log_date);
    case ImageUrlRole:
        return optionalValue(food.image_url);
    default:
        return {};
    }
}

QHash<int, QByteArray> FoodListModel::roleNames() const
{
    // These names replace the base model's defaults instead of adding to them, so Qt::DisplayRole
    // has no name in QML. They also differ from the keys of FoodLog::toVariantMap(), such as
    // "servingSize" against "serving_size".
    return {
        {FoodIdRole, "foodId"},     {FoodIdValueRole, "foodIdValue"}, {NameRole, "name"},
        {CaloriesRole, "calories"}, {ProteinRole, "protein"},         {CarbohydratesRole, "carbohydrates"},
        {FatsRole, "fats"},         {ServingsRole, "servings"},       {ServingSizeRole, "servingSize"},
        {GroupIdRole, "groupId"},   {LogDateRole, "logDate"},         {ImageUrlRole, "imageUrl"},
    };
}
