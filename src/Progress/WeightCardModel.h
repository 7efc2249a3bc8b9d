#pragma once

#include "UserInfoViewModel.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The current-weight card: the profile's weight with its unit, and whether to offer today's weight.
class WeightCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
    // "72.5 kgs", or "Loading Weight" until the profile holds a weight.
    Q_PROPERTY(QString headerText READ headerText NOTIFY headerChanged)
    Q_PROPERTY(bool weightKnown READ weightKnown NOTIFY headerChanged)
    // Until a weight is logged for today.
    Q_PROPERTY(bool showsUpdateButton READ showsUpdateButton NOTIFY showsUpdateButtonChanged)

public:
    explicit WeightCardModel(QObject* parent = nullptr);

    UserInfoViewModel* userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfoViewModel* userInfo);
    QString headerText() const;
    bool weightKnown() const;
    bool showsUpdateButton() const;

Q_SIGNALS:
    void userInfoChanged();
    void headerChanged();
    void showsUpdateButtonChanged();

private:
    QPointer<UserInfoViewModel> m_userInfo;
};
