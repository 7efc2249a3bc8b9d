#include "FoodListModel.h"

#include "RowEdits.h"

namespace {

template <typename T> QVariant optionalValue(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

FoodListModel::FoodListModel(QObject* parent) : QAbstractListModel(parent) {}

void FoodListModel::setFoods(const QList<FoodLog>& foods)
{
    const auto edits = RowEdits::plan(m_foods, foods, [](const FoodLog& food) { return food.id; });
    if (!edits) {
        beginResetModel();
        m_foods = foods;
        endResetModel();
        return;
    }
    for (const RowEdits::Edit& edit : *edits) {
        switch (edit.kind) {
        case RowEdits::Edit::Kind::Remove:
            beginRemoveRows(QModelIndex(), edit.row, edit.row);
            m_foods.removeAt(edit.row);
            endRemoveRows();
            break;
        case RowEdits::Edit::Kind::Insert:
            beginInsertRows(QModelIndex(), edit.row, edit.row);
            m_foods.insert(edit.row, foods[edit.from]);
            endInsertRows();
            break;
        case RowEdits::Edit::Kind::Change:
            m_foods[edit.row] = foods[edit.from];
            Q_EMIT dataChanged(index(edit.row), index(edit.row));
            break;
        }
    }
}

int FoodListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_foods.size());
}

QVariant FoodListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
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
    return {
        {FoodIdRole, "foodId"},     {FoodIdValueRole, "foodIdValue"}, {NameRole, "name"},
        {CaloriesRole, "calories"}, {ProteinRole, "protein"},         {CarbohydratesRole, "carbohydrates"},
        {FatsRole, "fats"},         {ServingsRole, "servings"},       {ServingSizeRole, "servingSize"},
        {GroupIdRole, "groupId"},   {LogDateRole, "logDate"},         {ImageUrlRole, "imageUrl"},
    };
}
