/*
 * Turns a record's optional photo list into the values that list model roles return.
 */
#include "RecordListModel.h"

QVariant RecordListModel::imageUrlsValue(const std::optional<QStringList>& urls)
{
    return urls ? QVariant(*urls) : QVariant();
}

QString RecordListModel::firstImageUrl(const std::optional<QStringList>& urls)
{
    return urls && !urls->isEmpty() ? urls->first() : QString();
}
