// The account's reply bodies decoded strictly: the profile, the weight history and the reminder times. Every input
// goes to all three decoders.

#include "UserRecords.h"

#include <QByteArray>
#include <QDateTime>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const Decoded<UserResponse> profile = UserResponse::parse(body);
    if (!profile) {
        (void)profile.error().toString();
    }

    const Decoded<UserWeightResponse> weights = UserWeightResponse::parse(body);
    if (weights) {
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
        (void)isWeightLoggedToday(weights.value().user_info_weight, now);
    }

    (void)Notifications::parseReply(body);
    return 0;
}
