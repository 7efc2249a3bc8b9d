/*
 * Turns the outcome of a backend call into console lines and a plain yes or no, so callers change
 * their lists only on true. The group deletion goes through URL, transport and status in that
 * order and ends with false at the first that fails.
 */
#include "FoodLogRequests.h"

#include "Console.h"

#include <nlohmann/json.hpp>

namespace FoodLogRequests {

UrlErrorLines urlLines()
{
    return {ApiSession::missingKeySchemeLine(), ApiSession::invalidUrlLine()};
}

QString transportFailureText(const ApiReply& reply)
{
    return reply.errorText.isEmpty() ? QStringLiteral("Invalid response from server")
                                     : QStringLiteral("Error making request: ") + reply.errorText;
}

bool fetchSucceeded(Console& console, const ApiReply& reply)
{
    if (!reply.isHttp()) {
        console.print(QStringLiteral("Fetch meals failed: ") + reply.errorText);
        return false;
    }
    if (!reply.succeeded(SuccessRule::Any2xx)) {
        // The isHttp() check above must stay first: status is an optional, dereferenced here. A
        // 404 prints "Fetch meals failed: HTTP 404".
        console.print(QStringLiteral("Fetch meals failed: HTTP ") + QString::number(*reply.status));
        return false;
    }
    return true;
}

// The strings are taken by value because the coroutine may suspend after the caller's own are
// gone. api and console are references and must outlive the request.
QCoro::Task<bool> deleteGroup(ApiSession& api, Console& console, QString path, QString groupId)
{
    const std::optional<QUrl> url = api.endpoint(urlLines(), path);
    if (!url) {
        co_return false;
    }
    // Built before the co_await: g++ 12 cannot keep a braced list of literals in a coroutine frame.
    nlohmann::json body{{"group_id", groupId.toStdString()}};
    const ApiReply reply = co_await api.send("DELETE", *url, std::move(body));
    if (!reply.isHttp()) {
        console.print(transportFailureText(reply));
        co_return false;
    }
    if (!reply.succeeded(SuccessRule::Any2xx)) {
        console.print(QStringLiteral("Delete failed with status code: ") + QString::number(*reply.status));
        co_return false;
    }
    console.print(QStringLiteral("done"));
    co_return true;
}

} // namespace FoodLogRequests
