#pragma once

// The streamed replies the food-log tests script for the fake backend's logging routes, and the lines they hold.

#include "FoodLogRig.h"

#include <QByteArray>
#include <QList>

namespace FoodLogTest {

inline const QString kAbsent = QStringLiteral("<absent>");
inline const QString kEarlierMessage = QStringLiteral("earlier message");

inline nlohmann::json mealLine(const std::string& group, std::optional<qint64> streak = 5,
                               const std::string& logDate = "2025-03-14T12:00:00",
                               const std::string& name = "Crème brûlée")
{
    nlohmann::json line{
        {"message", "Meal logged"},
        {"meal", mealJson(logDate, nlohmann::json::array({foodJson(9007199254740993, name, group, 330, 4.6)}), 330)}};
    if (streak) {
        line["streak"] = *streak;
    }
    return line;
}

inline QByteArray text(const nlohmann::json& line)
{
    const std::string dumped = line.dump(-1, ' ', false) + '\n';
    return QByteArray(dumped.data(), qsizetype(dumped.size()));
}

inline const QByteArray kStatus = text({{"message", "Analysing your meal…"}});

// Replies to every log of the test with these pieces, after the usual checks of the fake backend.
inline void scriptLogReply(Rig& rig, int status, const QList<QByteArray>& pieces,
                           std::chrono::milliseconds pause = std::chrono::milliseconds(5),
                           const std::string& method = "POST")
{
    std::vector<StreamPiece> stream;
    for (const QByteArray& piece : pieces) {
        stream.push_back({pause, piece.toStdString()});
    }
    rig.backend.addRoute(method, "/meal",
                         [=](const RecordedRequest&, const FakeUser*) { return PeerReply::chunked(status, stream); });
}

inline QString messageText(const std::optional<QString>& message)
{
    return message ? *message : kAbsent;
}

} // namespace FoodLogTest
