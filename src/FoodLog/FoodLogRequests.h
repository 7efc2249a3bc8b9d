#pragma once

#include "ApiSession.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class Console;

// What the food log's plain backend calls (the edits, the deletions and the saved meals) share.
namespace FoodLogRequests {

// The lines printed when a call's URL cannot be built.
UrlErrorLines urlLines();

// The console line for a request that got no HTTP reply.
QString transportFailureText(const ApiReply& reply);

// Whether a fetch of meals or saved meals got a 2xx reply; prints the failure when it did not.
bool fetchSucceeded(Console& console, const ApiReply& reply);

// DELETE `path` with {"group_id"}, printing what happened; true once any 2xx confirmed the deletion.
QCoro::Task<bool> deleteGroup(ApiSession& api, Console& console, QString path, QString groupId);

// The row of the record a reply was sent for: `index` while the record there still has groupId, else the first
// row that has it (nullopt when none has).
template <typename T, typename GroupFn>
std::optional<int> rowOfGroup(const QList<T>& rows, int index, const QString& groupId, GroupFn groupOf)
{
    if (index >= 0 && index < rows.size() && groupOf(rows[index]) == groupId) {
        return index;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (groupOf(rows[i]) == groupId) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace FoodLogRequests
