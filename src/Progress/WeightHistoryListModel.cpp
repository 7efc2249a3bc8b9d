/*
 * Flattens the weight history into one list of rows. groupByMonth() sorts the entries into local
 * calendar months, rebuild() turns each month into a title row followed by its entry rows, and
 * data() answers from those rows alone. The rows change only inside a model reset, so a view never
 * reads a half-built list.
 */
#include "WeightHistoryListModel.h"

#include "UserInfoBinding.h"
#include "UserInfoViewModel.h"
#include "WeightText.h"

#include <algorithm>
#include <map>

QList<WeightHistoryListModel::Month> WeightHistoryListModel::groupByMonth(const QList<WeightHistoricalData>& entries)
{
    std::map<QDateTime, QList<WeightHistoricalData>> byMonth;
    for (const WeightHistoricalData& entry : entries) {
        // The month is that of the local day: an entry recorded at 23:30 UTC on 31 March belongs
        // to April in a zone two hours ahead.
        const QDate day = entry.date_recorded.toLocalTime().date();
        // startOfDay() gives a valid first instant even where a clock change skips midnight. The
        // map orders months by that instant, so walking it backwards yields the newest first.
        byMonth[QDate(day.year(), day.month(), 1).startOfDay()].append(entry);
    }
    QList<Month> months;
    for (auto it = byMonth.rbegin(); it != byMonth.rend(); ++it) {
        QList<WeightHistoricalData> list = it->second;
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.date_recorded > b.date_recorded; });
        months.append({it->first, list});
    }
    return months;
}

WeightHistoryListModel::WeightHistoryListModel(QObject* parent) : QAbstractListModel(parent) {}

void WeightHistoryListModel::setUserInfo(UserInfoViewModel* userInfo)
{
    if (!rebindUserInfo(m_userInfo, userInfo, this)) {
        return;
    }
    if (m_userInfo) {
        connect(m_userInfo, &UserInfoViewModel::userWeightChanged, this, &WeightHistoryListModel::rebuild);
    }
    Q_EMIT userInfoChanged();
    // Also needed when the view model was set to null, as it empties the list.
    rebuild();
}

void WeightHistoryListModel::rebuild()
{
    beginResetModel();
    m_rows.clear();
    if (m_userInfo && m_userInfo->userWeight()) {
        for (const Month& month : groupByMonth(*m_userInfo->userWeight())) {
            m_rows.append({true, WeightText::monthTitle(month.start.date()), {}});
            for (const WeightHistoricalData& entry : month.entries) {
                m_rows.append({false, {}, entry});
            }
        }
    }
    endResetModel();
}

int WeightHistoryListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which would be a row, has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WeightHistoryListModel::data(const QModelIndex& index, int role) const
{
    // Guards the row access below against an invalid or outdated index.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row& row = m_rows[index.row()];
    switch (role) {
    case IsTitleRole:
        return row.isTitle;
    case TitleRole:
        return row.title;
    case WeightTextRole:
        // Title rows carry a default entry, so the entry roles answer with empty values instead of
        // formatting it.
        return row.isTitle ? QString() : WeightText::weight(row.entry.recorded_weight);
    case DateTextRole:
        return row.isTitle ? QString() : WeightText::longDate(row.entry.date_recorded.toLocalTime().date());
    case EntryIdRole:
        return row.isTitle ? QString() : row.entry.id.toString(QUuid::WithoutBraces);
    case DateRole:
        return row.isTitle ? QDateTime() : row.entry.date_recorded;
    default:
        return {};
    }
}

QHash<int, QByteArray> WeightHistoryListModel::roleNames() const
{
    return {{IsTitleRole, "isTitle"},   {TitleRole, "title"},     {WeightTextRole, "weightText"},
            {DateTextRole, "dateText"}, {EntryIdRole, "entryId"}, {DateRole, "date"}};
}
