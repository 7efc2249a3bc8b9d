/*
 * Holds the add-food state and tells its listeners about changes. Every setter follows one
 * pattern: compare, store, then emit. Storing before the signal lets a slot read the new value
 * through the getter, and the comparison ends any loop in which a slot writes the same value back.
 * The flags are independent of each other: no setter here adjusts a second one, so callers must
 * set or clear related values themselves.
 */
#include "AddFoodFlags.h"

AddFoodFlags::AddFoodFlags(QObject* parent) : QObject(parent) {}

void AddFoodFlags::setExpandedPlusButton(bool expanded)
{
    if (m_expandedPlusButton == expanded) {
        return;
    }
    m_expandedPlusButton = expanded;
    Q_EMIT expandedPlusButtonChanged();
}

void AddFoodFlags::setAddingFood(bool adding)
{
    if (m_addingFood == adding) {
        return;
    }
    m_addingFood = adding;
    Q_EMIT addingFoodChanged();
}

void AddFoodFlags::setAddingFoodTextInput(bool adding)
{
    if (m_addingFoodTextInput == adding) {
        return;
    }
    m_addingFoodTextInput = adding;
    Q_EMIT addingFoodTextInputChanged();
}

void AddFoodFlags::setAddingFoodSaved(bool adding)
{
    if (m_addingFoodSaved == adding) {
        return;
    }
    m_addingFoodSaved = adding;
    Q_EMIT addingFoodSavedChanged();
}

// An absent group and an empty text compare as different, so going from one to the other notifies.
void AddFoodFlags::setAddingFoodMealGroup(const std::optional<QString>& groupId)
{
    if (m_addingFoodMealGroup == groupId) {
        return;
    }
    m_addingFoodMealGroup = groupId;
    Q_EMIT addingFoodMealGroupChanged();
}

// Index 0 is a real meal; only nullopt means that none is chosen.
void AddFoodFlags::setAddingFoodMealIndex(std::optional<int> index)
{
    if (m_addingFoodMealIndex == index) {
        return;
    }
    m_addingFoodMealIndex = index;
    Q_EMIT addingFoodMealIndexChanged();
}

void AddFoodFlags::setLoadingFoodMealIndex(std::optional<int> index)
{
    if (m_loadingFoodMealIndex == index) {
        return;
    }
    m_loadingFoodMealIndex = index;
    Q_EMIT loadingFoodMealIndexChanged();
}

void AddFoodFlags::setSelectedView(int view)
{
    if (m_selectedView == view) {
        return;
    }
    m_selectedView = view;
    Q_EMIT selectedViewChanged();
}

// Clearing the flag leaves the message in place; that is cleared through setErrorMessage().
void AddFoodFlags::setError(bool error)
{
    if (m_error == error) {
        return;
    }
    m_error = error;
    Q_EMIT errorChanged();
}

void AddFoodFlags::setErrorMessage(const std::optional<QString>& message)
{
    if (m_errorMessage == message) {
        return;
    }
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void AddFoodFlags::setPendingRatingPrompt(bool pending)
{
    if (m_pendingRatingPrompt == pending) {
        return;
    }
    m_pendingRatingPrompt = pending;
    Q_EMIT pendingRatingPromptChanged();
}
