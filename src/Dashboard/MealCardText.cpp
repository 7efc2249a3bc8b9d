#include "MealCardText.h"

#include <QDateTime>
#include <QUrl>

namespace MealCardText {

QString mealTitle(int index)
{
    return QStringLiteral("Meal ") + QString::number(qint64(index) + 1);
}

QString timeText(const QString& logDate, const QTimeZone& zone, const QLocale& locale)
{
    const QLocale posix(QLocale::C);
    for (const QString& pattern : {QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
        QDateTime instant = posix.toDateTime(logDate, pattern);
        if (instant.isValid()) {
            instant.setTimeZone(QTimeZone::utc());
            return locale.toString(instant.toTimeZone(zone).time(), QLocale::ShortFormat);
        }
    }
    return logDate;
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
