/*
 * Serves the rows of a profile card to a Qt view and rebuilds them whenever the attached view
 * model reports a changed profile. The base class owns the connection, the cached rows and the
 * model signals, while a subclass only supplies rowsFor(). Reads through data() come from the
 * cache and never touch the profile.
 */
#include "ProfileRowsModel.h"

#include "UserInfoViewModel.h"

ProfileRowsModel::ProfileRowsModel(QObject* parent) : QAbstractListModel(parent) {}

void ProfileRowsModel::setUserInfo(UserInfoViewModel* userInfo)
{
    if (m_userInfo == userInfo) {
        return;
    }
    if (m_userInfo) {
        // Without this the previous view model would go on triggering refreshes of a card that no
        // longer shows it.
        disconnect(m_userInfo, nullptr, this, nullptr);
    }
    m_userInfo = userInfo;
    if (m_userInfo) {
        connect(m_userInfo, &UserInfoViewModel::userInfoChanged, this, &ProfileRowsModel::refresh);
    }
    refresh();
    Q_EMIT userInfoChanged();
}

void ProfileRowsModel::refresh()
{
    const QList<ProfileRow> rows = rowsFor(m_userInfo ? m_userInfo->userInfo() : std::nullopt);
    // A different count needs a full reset, because dataChanged may only describe rows that
    // already exist. With equal counts the view keeps its delegates and just reads the values
    // again.
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    m_rows = rows;
    if (!m_rows.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    }
}

int ProfileRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProfileRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const ProfileRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case ValueRole:
        return row.value;
    case IconRole:
        return int(row.icon);
    case KeyRole:
        return row.key;
    case GoalRole:
        return row.goal;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileRowsModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}, {IconRole, "icon"}, {KeyRole, "key"}, {GoalRole, "goal"}};
}

HealthProfileRowsModel::HealthProfileRowsModel(QObject* parent) : ProfileRowsModel(parent)
{
    // Has to happen here and not in the base constructor, where rowsFor() is still pure virtual.
    // It gives the card its rows before any view model is set.
    refresh();
}

QList<ProfileRow> HealthProfileRowsModel::rowsFor(const std::optional<UserInfo>& profile) const
{
    return ProfileRows::healthProfile(profile);
}
