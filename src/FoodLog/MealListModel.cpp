/*
 * Serves a list of meals to QML views and turns each change into row signals, so views can update
 * without a reset. Two parallel lists back the rows, the meal records and one child food model per
 * record, and each edit must change both between the same begin and end calls. A whole new list is
 * compared with the current one from both ends, and the rows that stay then go through the same
 * in-place replacement as a single edited meal. The busy mark is kept as a group id instead of a
 * row number, and is worked out whenever the role is read.
 */
#include "MealListModel.h"

#include "FoodListModel.h"

#include <QQmlEngine>

namespace {

// Equal records, and each placeholder still owned by the same log.
bool sameMeals(const QList<Meal>& a, const QList<Meal>& b)
{
    if (a != b) {
        return false;
    }
    // Both lists have the same length here, since lists of different sizes already compared as
    // unequal, so one index serves both.
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].logToken != b[i].logToken) {
            return false;
        }
    }
    return true;
}

} // namespace

MealListModel::MealListModel(QObject* parent) : RecordListModel(parent) {}

MealListModel::~MealListModel() = default;

FoodListModel* MealListModel::makeFoods(const Meal& meal)
{
    auto* foods = new FoodListModel(this);
    // Handed to QML through a role: the view must never collect it while the row exists.
    QQmlEngine::setObjectOwnership(foods, QQmlEngine::CppOwnership);
    foods->setFoods(meal.food);
    return foods;
}

void MealListModel::setMeals(const QList<Meal>& meals)
{
    // An unchanged list emits nothing at all, not even replaced().
    if (sameMeals(m_meals, meals)) {
        return;
    }
    // The rows that name the same meal at the start and at the end of both lists stay (changed in place where they
    // differ); the rows between them are removed and the new ones inserted. A view over the list keeps its place and
    // the cards of the meals that stay, where a reset would take it back to the top.
    m_replacing = true;
    // Identity only: totals or foods may differ and the row still stays. The token is part of it,
    // so placeholders of different logs are never taken for one another.
    const auto sameRow = [](const Meal& a, const Meal& b) {
        return a.logToken == b.logToken && a.groupId() == b.groupId();
    };
    const qsizetype oldCount = m_meals.size();
    const qsizetype newCount = meals.size();
    qsizetype head = 0;
    while (head < oldCount && head < newCount && sameRow(m_meals[head], meals[head])) {
        ++head;
    }
    qsizetype tail = 0;
    // The bounds leave out rows the head already claimed. Going from [A, A] to [A], head is 1 and
    // tail must stay 0; counting the same row twice would make the inserted count negative.
    while (tail < oldCount - head && tail < newCount - head &&
           sameRow(m_meals[oldCount - 1 - tail], meals[newCount - 1 - tail])) {
        ++tail;
    }
    // For old [A, B, C] and new [A, D, C], head and tail are both 1, so row 1 is removed here and
    // D is inserted at row 1 below.
    if (const qsizetype removed = oldCount - tail - head; removed > 0) {
        beginRemoveRows(QModelIndex(), int(head), int(head + removed - 1));
        for (qsizetype row = head; row < head + removed; ++row) {
            m_foods[row]->deleteLater();
        }
        m_meals.remove(head, removed);
        m_foods.remove(head, removed);
        endRemoveRows();
    }
    if (const qsizetype inserted = newCount - tail - head; inserted > 0) {
        beginInsertRows(QModelIndex(), int(head), int(head + inserted - 1));
        for (qsizetype row = head; row < head + inserted; ++row) {
            m_meals.insert(row, meals[row]);
            m_foods.insert(row, makeFoods(meals[row]));
        }
        endInsertRows();
    }
    // The row count now equals newCount. Rows just inserted already match and return early from
    // replace(), so only kept rows that differ emit a change.
    for (int row = 0; row < int(newCount); ++row) {
        replace(row, meals[row]);
    }
    // Cleared before the signal, so a slot connected directly to replaced() sees isReplacing() as
    // false.
    m_replacing = false;
    Q_EMIT replaced();
}

void MealListModel::append(const Meal& meal)
{
    const int row = int(m_meals.size());
    beginInsertRows(QModelIndex(), row, row);
    m_meals.append(meal);
    m_foods.append(makeFoods(meal));
    endInsertRows();
}

void MealListModel::replace(int row, const Meal& meal)
{
    if (row < 0 || row >= m_meals.size()) {
        return;
    }
    // The token is compared separately, so a row whose log token alone changed is still stored and
    // announced.
    const bool sameToken = m_meals[row].logToken == meal.logToken;
    if (m_meals[row] == meal && sameToken) {
        return;
    }
    m_meals[row] = meal;
    // The row keeps its food model object, so a view holding that pointer stays valid and sees the
    // new foods through it.
    m_foods[row]->setFoods(meal.food);
    emitRowChanged(row);
}

void MealListModel::removeAt(int row)
{
    if (row < 0 || row >= m_meals.size()) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_meals.removeAt(row);
    // Later, not now: a view may still read the row's foods while it animates the removal.
    m_foods.takeAt(row)->deleteLater();
    endRemoveRows();
}

void MealListModel::setBusyRow(std::optional<int> row)
{
    // No row, a row out of range and a meal without a group id all give an empty string, which
    // clears the mark.
    const QString group = row && *row >= 0 && *row < m_meals.size() ? m_meals[*row].groupId() : QString();
    if (m_busyGroup == group) {
        return;
    }
    const QString previous = std::exchange(m_busyGroup, group);
    for (int i = 0; i < m_meals.size(); ++i) {
        const QString mealGroup = m_meals[i].groupId();
        // Both the meal losing the mark and the one gaining it are announced. The empty check
        // matters because either side may be empty, meaning none, and would otherwise match meals
        // without a group id.
        if (!mealGroup.isEmpty() && (mealGroup == previous || mealGroup == group)) {
            const QModelIndex at = index(i);
            Q_EMIT dataChanged(at, at, {BusyRole});
        }
    }
}

FoodListModel* MealListModel::foodsAt(int row) const
{
    return row >= 0 && row < m_foods.size() ? m_foods[row] : nullptr;
}

void MealListModel::emitRowChanged(int row)
{
    const QModelIndex at = index(row);
    // Without a role list the signal covers every role, which a replaced meal needs as its totals,
    // photos and group id may all differ.
    Q_EMIT dataChanged(at, at);
}

int MealListModel::rowCount(const QModelIndex& parent) const
{
    return rowsUnder(parent, m_meals.size());
}

QVariant MealListModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index)) {
        return {};
    }
    const int row = index.row();
    const Meal& meal = m_meals[row];
    switch (role) {
    case LogDateRole:
        return meal.logDate;
    case TotalCaloriesRole:
        return QVariant::fromValue(meal.totalCalories);
    case TotalProteinRole:
        return meal.totalProtein;
    case TotalCarbsRole:
        return meal.totalCarbs;
    case TotalFatsRole:
        return meal.totalFats;
    case LoadingRole:
        return meal.isLoading();
    case BusyRole:
        // Without the empty check, a meal lacking a group id would show as busy whenever no meal
        // is marked.
        return meal.isLoading() || (!m_busyGroup.isEmpty() && meal.groupId() == m_busyGroup);
    case ImageUrlsRole:
        return imageUrlsValue(meal.imageUrls);
    case FirstImageUrlRole:
        return firstImageUrl(meal.imageUrls);
    case GroupIdRole:
        return meal.groupId();
    case FoodCountRole:
        return int(meal.food.size());
    case FoodsRole:
        return QVariant::fromValue(m_foods[row]);
    default:
        return {};
    }
}

QHash<int, QByteArray> MealListModel::roleNames() const
{
    return {
        {LogDateRole, "logDate"},
        {TotalCaloriesRole, "totalCalories"},
        {TotalProteinRole, "totalProtein"},
        {TotalCarbsRole, "totalCarbs"},
        {TotalFatsRole, "totalFats"},
        {LoadingRole, "loading"},
        {BusyRole, "busy"},
        {ImageUrlsRole, "imageUrls"},
        {FirstImageUrlRole, "firstImageUrl"},
        {GroupIdRole, "groupId"},
        {FoodCountRole, "foodCount"},
        {FoodsRole, "foods"},
    };
}
