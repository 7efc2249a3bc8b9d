#pragma once

#include "ProfileRows.h"
#include "UserInfoViewModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The rows of a Plan-tab card as a list the screen repeats: derived afresh from the person's profile whenever
// UserInfoViewModel publishes one, so the card never shows a copy of its own. The rows of a card are fixed in number:
// a new profile changes their data in place.
class ProfileRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)

public:
    enum Role
    {
        LabelRole = Qt::UserRole + 1,
        ValueRole,
        IconRole,
        KeyRole,
        GoalRole,
    };

    explicit ProfileRowsModel(QObject* parent = nullptr);

    UserInfoViewModel* userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfoViewModel* userInfo);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ProfileRow>& rows() const { return m_rows; }

Q_SIGNALS:
    void userInfoChanged();

protected:
    // The card's rows for a profile (or none).
    virtual QList<ProfileRow> rowsFor(const std::optional<UserInfo>& profile) const = 0;
    // Builds the rows of the profile now published; called by a subclass's constructor and on every change.
    void refresh();

private:
    QPointer<UserInfoViewModel> m_userInfo;
    QList<ProfileRow> m_rows;
};

// The seven read-only rows of the health profile card.
class HealthProfileRowsModel : public ProfileRowsModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HealthProfileRowsModel(QObject* parent = nullptr);

protected:
    QList<ProfileRow> rowsFor(const std::optional<UserInfo>& profile) const override;
};
