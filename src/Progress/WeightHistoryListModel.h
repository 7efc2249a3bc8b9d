#pragma once

#include "UserInfoViewModel.h"
#include "UserRecords.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The weight history screen's list: a title row for each month that has entries, newest month first, each followed
// by that month's entries, newest first (entries of the same date keep the history's order). Rebuilt whenever the
// history changes.
class WeightHistoryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)

public:
    enum Role
    {
        IsTitleRole = Qt::UserRole + 1,
        TitleRole,      // "March 2025"
        WeightTextRole, // "72.5"
        DateTextRole,   // the entry's day in the long style
        EntryIdRole,    // the entry's id as text
        DateRole,       // the entry's date_recorded
    };
    Q_ENUM(Role)

    // One month of the history: its first instant in the local zone and its entries, newest first.
    struct Month
    {
        QDateTime start;
        QList<WeightHistoricalData> entries;
    };
    // The history by month, newest month first.
    static QList<Month> groupByMonth(const QList<WeightHistoricalData>& entries);

    explicit WeightHistoryListModel(QObject* parent = nullptr);

    UserInfoViewModel* userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfoViewModel* userInfo);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void userInfoChanged();

private:
    struct Row
    {
        bool isTitle = false;
        QString title;
        WeightHistoricalData entry;
    };

    void rebuild();

    QPointer<UserInfoViewModel> m_userInfo;
    QList<Row> m_rows;
};
