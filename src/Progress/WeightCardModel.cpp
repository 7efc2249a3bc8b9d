/*
 * Answers the card's properties straight from the bound view model and keeps no copies, so passing
 * on that model's change signals is what refreshes the card.
 */
#include "WeightCardModel.h"

#include "UserInfoBinding.h"
#include "UserInfoViewModel.h"
#include "WeightText.h"

WeightCardModel::WeightCardModel(QObject* parent) : QObject(parent) {}

void WeightCardModel::setUserInfo(UserInfoViewModel* userInfo)
{
    if (!rebindUserInfo(m_userInfo, userInfo, this)) {
        return;
    }
    if (m_userInfo) {
        connect(m_userInfo, &UserInfoViewModel::userInfoChanged, this, &WeightCardModel::headerChanged);
        connect(m_userInfo, &UserInfoViewModel::userWeightChanged, this, &WeightCardModel::showsUpdateButtonChanged);
    }
    // Every property depends on the view model, so a swap announces all three, also when the new
    // one is null.
    Q_EMIT userInfoChanged();
    Q_EMIT headerChanged();
    Q_EMIT showsUpdateButtonChanged();
}

bool WeightCardModel::weightKnown() const
{
    // Checks the pointer, the profile and the weight in that order; headerText dereferences all
    // three on the strength of this answer.
    return m_userInfo && m_userInfo->userInfo() && m_userInfo->userInfo()->weight;
}

QString WeightCardModel::headerText() const
{
    if (!weightKnown()) {
        return QStringLiteral("Loading Weight");
    }
    const auto& info = m_userInfo->userInfo();
    return WeightText::weight(*info->weight) + QLatin1Char(' ') + WeightText::unitLabel(info);
}

bool WeightCardModel::showsUpdateButton() const
{
    return !m_userInfo || !m_userInfo->isWeightLoggedToday();
}
