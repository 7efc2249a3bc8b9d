#include "MealCardText.h"

#include "Formatting.h"

#include <QDateTime>
#include <QUrl>

namespace MealCardText {

QString mealTitle(int index)
{
    return QStringLiteral("Meal ") + QString::number(qint64(index) + 1);
}

QString timeText(const QString& logDate, const QTimeZone& zone, const QLocale& locale)
{
    // Read as UTC from the start: read as local time first, a time in the hour a clock change skips (02:30 on a
    // spring-forward night in Berlin) does not exist and the whole text would be refused.
    if (logDate.size() != 19 || (logDate[10] != u'T' && logDate[10] != u' ')) {
        return logDate;
    }
    const QDate date = QDate::fromString(logDate.first(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(logDate.sliced(11), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid()) {
        return logDate;
    }
    const QDateTime instant(date, time, QTimeZone::utc());
    return Formatting::shortTime(instant.toTimeZone(zone).time(), locale);
}

QString capitalizedWords(const QString& text)
{
    QString result = text.toLower();
    bool startOfWord = true;
    for (QChar& c : result) {
        if (c.isLetterOrNumber()) {
            if (startOfWord) {
                c = c.toUpper();
            }
            startOfWord = false;
        } else {
            startOfWord = true;
        }
    }
    return result;
}

QStringList photosNewestFirst(const std::optional<QStringList>& imageUrls)
{
    QStringList photos;
    if (!imageUrls) {
        return photos;
    }
    for (auto it = imageUrls->crbegin(); it != imageUrls->crend(); ++it) {
        const QUrl url(*it, QUrl::StrictMode);
        if (url.isValid() && !url.isRelative()) {
            photos.append(*it);
        }
    }
    return photos;
}

} // namespace MealCardText
