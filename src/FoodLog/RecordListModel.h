#pragma once

#include "RowEdits.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <optional>

// What the food log's list models share: each keeps its records in a QList of its own and changes them through
// these calls, which send the begin/end row signals a view follows.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // Brings `rows` to `next` with row edits matched by `key`; resets only when keys repeat or reorder.
    template <typename T, typename KeyFn> void replaceRows(QList<T>& rows, const QList<T>& next, KeyFn key)
    {
        const auto edits = RowEdits::plan(rows, next, key);
        if (!edits) {
            beginResetModel();
            rows = next;
            endResetModel();
            return;
        }
        for (const RowEdits::Edit& edit : *edits) {
            switch (edit.kind) {
            case RowEdits::Edit::Kind::Remove:
                beginRemoveRows(QModelIndex(), edit.row, edit.row);
                rows.removeAt(edit.row);
                endRemoveRows();
                break;
            case RowEdits::Edit::Kind::Insert:
                beginInsertRows(QModelIndex(), edit.row, edit.row);
                rows.insert(edit.row, next[edit.from]);
                endInsertRows();
                break;
            case RowEdits::Edit::Kind::Change:
                rows[edit.row] = next[edit.from];
                Q_EMIT dataChanged(index(edit.row), index(edit.row));
                break;
            }
        }
    }

    // The number of rows of a flat list: none below a row.
    static int rowsUnder(const QModelIndex& parent, qsizetype size) { return parent.isValid() ? 0 : int(size); }
    // Whether `index` names one of this model's rows.
    bool isRow(const QModelIndex& index) const
    {
        return checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid);
    }

    // A record's photo list: undefined when absent; and its first photo, empty text when there is none.
    static QVariant imageUrlsValue(const std::optional<QStringList>& urls);
    static QString firstImageUrl(const std::optional<QStringList>& urls);
};
