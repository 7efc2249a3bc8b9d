#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The state of an add-food action under way, as the tab bar, the capture sheets, the meal cards and the error banner
// see it: which sheet is open, which existing meal the next log goes into, which meal card waits for a reply, the
// capture mode, the last logging error and whether the next log asks for the rating prompt. Plain values: each
// setter stores and notifies, and returns early when nothing changes; the rules that set them live with the logs.
// FoodLogsViewModel is one, and publishes these values under the same names.
class AddFoodFlags : public QObject
{
    Q_OBJECT

public:
    explicit AddFoodFlags(QObject* parent = nullptr);

    bool expandedPlusButton() const { return m_expandedPlusButton; }
    void setExpandedPlusButton(bool expanded);
    bool addingFood() const { return m_addingFood; }
    void setAddingFood(bool adding);
    bool addingFoodTextInput() const { return m_addingFoodTextInput; }
    void setAddingFoodTextInput(bool adding);
    bool addingFoodSaved() const { return m_addingFoodSaved; }
    void setAddingFoodSaved(bool adding);
    const std::optional<QString>& addingFoodMealGroup() const { return m_addingFoodMealGroup; }
    void setAddingFoodMealGroup(const std::optional<QString>& groupId);
    std::optional<int> addingFoodMealIndex() const { return m_addingFoodMealIndex; }
    void setAddingFoodMealIndex(std::optional<int> index);
    std::optional<int> loadingFoodMealIndex() const { return m_loadingFoodMealIndex; }
    void setLoadingFoodMealIndex(std::optional<int> index);
    int selectedView() const { return m_selectedView; }
    void setSelectedView(int view);
    bool error() const { return m_error; }
    void setError(bool error);
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString>& message);
    bool pendingRatingPrompt() const { return m_pendingRatingPrompt; }
    void setPendingRatingPrompt(bool pending);

Q_SIGNALS:
    void expandedPlusButtonChanged();
    void addingFoodChanged();
    void addingFoodTextInputChanged();
    void addingFoodSavedChanged();
    void addingFoodMealGroupChanged();
    void addingFoodMealIndexChanged();
    void loadingFoodMealIndexChanged();
    void selectedViewChanged();
    void errorChanged();
    void errorMessageChanged();
    void pendingRatingPromptChanged();

private:
    bool m_expandedPlusButton = false;
    bool m_addingFood = false;
    bool m_addingFoodTextInput = false;
    bool m_addingFoodSaved = false;
    std::optional<QString> m_addingFoodMealGroup;
    std::optional<int> m_addingFoodMealIndex;
    std::optional<int> m_loadingFoodMealIndex;
    int m_selectedView = 0;
    bool m_error = false;
    std::optional<QString> m_errorMessage;
    bool m_pendingRatingPrompt = false;
};
