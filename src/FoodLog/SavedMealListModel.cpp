#include "SavedMealListModel.h"

#include "RowEdits.h"

SavedMealListModel::SavedMealListModel(QObject* parent) : QAbstractListModel(parent) {}

void SavedMealListModel::setSavedMeals(const QList<SavedMeal>& savedMeals)
{
    const auto edits = RowEdits::plan(m_saved, savedMeals, [](const SavedMeal& saved) { return saved.group_id; });
    if (!edits) {
        beginResetModel();
        m_saved = savedMeals;
        endResetModel();
        return;
    }
    for (const RowEdits::Edit& edit : *edits) {
        switch (edit.kind) {
        case RowEdits::Edit::Kind::Remove:
            beginRemoveRows(QModelIndex(), edit.row, edit.row);
            m_saved.removeAt(edit.row);
            endRemoveRows();
            break;
        case RowEdits::Edit::Kind::Insert:
            beginInsertRows(QModelIndex(), edit.row, edit.row);
            m_saved.insert(edit.row, savedMeals[edit.from]);
            endInsertRows();
            break;
        case RowEdits::Edit::Kind::Change:
            m_saved[edit.row] = savedMeals[edit.from];
            Q_EMIT dataChanged(index(edit.row), index(edit.row));
            break;
        }
    }
}

void SavedMealListModel::removeAt(int row)
{
    if (row < 0 || row >= m_saved.size()) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_saved.removeAt(row);
    endRemoveRows();
}

int SavedMealListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_saved.size());
}

QVariant SavedMealListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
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
        return saved.imageUrls ? QVariant(*saved.imageUrls) : QVariant();
    case FirstImageUrlRole:
        return saved.imageUrls && !saved.imageUrls->isEmpty() ? saved.imageUrls->first() : QString();
    case FoodCountRole:
        return int(saved.foods.size());
    case FoodsRole:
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
