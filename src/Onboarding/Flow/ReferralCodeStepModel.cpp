/*
 * Holds the text of the code field and turns the page's two buttons into moves of one step. Both
 * buttons do nothing and return false once the page is no longer current.
 */
#include "ReferralCodeStepModel.h"

#include "KeyValueStore.h"
#include "StoredKeys.h"

ReferralCodeStepModel::ReferralCodeStepModel(StepContext context, double progress, KeyValueStore& store,
                                             QObject* parent)
    : StepModel(std::move(context), progress, parent), m_store(store)
{}

void ReferralCodeStepModel::setReferralCode(const QString& code)
{
    // An unchanged text emits nothing, so a field that writes back the value it was just given
    // causes no loop.
    if (code == m_referralCode) {
        return;
    }
    m_referralCode = code;
    Q_EMIT referralCodeChanged();
}

bool ReferralCodeStepModel::next()
{
    if (!isCurrent()) {
        return false;
    }
    m_store.setValue(QString(SettingsKeys::referralCode), m_referralCode);
    impact(HapticImpact::Medium);
    return advance(1, 250);
}

bool ReferralCodeStepModel::skip()
{
    if (!isCurrent()) {
        return false;
    }
    impact(HapticImpact::Medium);
    return advance(1, 200);
}
