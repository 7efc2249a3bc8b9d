// A meal reminder time as the backend keeps it ("HH:mm:ss"), read by the reminder list (the locale's short time),
// the 12-hour wheels and the reminder scheduler.
//
// Besides the sanitizers' findings, the target stops when the three disagree on a text the list accepts: the wheels
// and the scheduler must then see the same hour and minute, and the wheels must write the same time back.

#include "MealReminders.h"
#include "MealTimeText.h"

#include <QLocale>
#include <QString>
#include <QTime>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    static const QLocale german(QLocale::German, QLocale::Germany);
    const std::optional<QString> shown = MealTimeText::formatTimeString(text, QLocale::c());
    (void)MealTimeText::formatTimeString(text, english);
    (void)MealTimeText::formatTimeString(text, german);

    const std::optional<MealTimeText::TwelveHour> wheels = MealTimeText::twelveHourTime(text);
    QString written;
    if (wheels) {
        written = MealTimeText::twentyFourHourTimeString(wheels->hour, wheels->minute, wheels->period);
    }

    const std::optional<MealReminders::TimeOfDay> scheduled = MealReminders::timeComponents(text);

    if (shown) {
        const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        if (!wheels || written != text.first(6) + QStringLiteral("00")) {
            std::abort();
        }
        if (!scheduled || scheduled->hour != time.hour() || scheduled->minute != time.minute()) {
            std::abort();
        }
    }
    return 0;
}
