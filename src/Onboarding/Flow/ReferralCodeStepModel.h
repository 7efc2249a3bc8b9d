#pragma once

#include "StepModel.h"

#include <QString>

class KeyValueStore;

// The referral-code page: a free-text field. "Next" stores the text exactly as typed (blanks, case and all, empty
// included) under "referralCode" and moves on; "Skip" moves on and leaves any earlier stored code as it is. The
// field starts empty on every showing.
class ReferralCodeStepModel : public StepModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(QString referralCode READ referralCode WRITE setReferralCode NOTIFY referralCodeChanged)

public:
    ReferralCodeStepModel(StepContext context, double progress, KeyValueStore& store, QObject* parent = nullptr);

    QString referralCode() const { return m_referralCode; }
    void setReferralCode(const QString& code);

    // "Next": stores the code, a medium haptic, one screen on.
    Q_INVOKABLE bool next();
    // "Skip": a medium haptic, one screen on; nothing stored.
    Q_INVOKABLE bool skip();

Q_SIGNALS:
    void referralCodeChanged();

private:
    KeyValueStore& m_store;
    QString m_referralCode;
};
