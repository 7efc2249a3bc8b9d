#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the streak half-sheet shows: the streak ring and the day circles of the current week, worked out from the
// streak and the length of a week. The tab view sets current when the profile's streak grows and opens the sheet.
class StreakHalfSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor circleColor READ circleColor WRITE setCircleColor NOTIFY circleColorChanged)
    Q_PROPERTY(qint64 current READ current WRITE setCurrent NOTIFY currentChanged)
    Q_PROPERTY(qint64 total READ total WRITE setTotal NOTIFY totalChanged)
    Q_PROPERTY(int filledDays READ filledDays NOTIFY daysChanged)
    Q_PROPERTY(QList<bool> dayFilled READ dayFilled NOTIFY daysChanged)
    Q_PROPERTY(double arcFraction READ arcFraction NOTIFY arcFractionChanged)
    Q_PROPERTY(QString message READ message NOTIFY daysChanged)
    Q_PROPERTY(QColor streakColor READ streakColor CONSTANT)
    Q_PROPERTY(QColor trackColor READ trackColor CONSTANT)

public:
    // The arc and the filled day circles.
    static QColor streakRed();
    // An empty day circle and the ring's track.
    static QColor trackGrey();
    static QString weeklyStreakMessage();
    static QString closeToStreakMessage();

    // The position of a streak inside the current week: current below total as it is, otherwise the remainder of
    // a division by total where a remainder of 0 is a completed week. Nothing for 0 or less; total below 1 counts as 1.
    static int filledDaysFor(qint64 current, qint64 total);

    explicit StreakHalfSheetModel(QObject* parent = nullptr);

    QColor circleColor() const { return m_circleColor; }
    void setCircleColor(const QColor& color);
    qint64 current() const { return m_current; }
    void setCurrent(qint64 current);
    qint64 total() const { return m_total; }
    // A week has at least one day: a smaller value is kept as 1.
    void setTotal(qint64 total);

    int filledDays() const { return filledDaysFor(m_current, m_total); }
    // One entry per day of the week, in order: whether its circle is filled.
    QList<bool> dayFilled() const;
    // How much of the ring the arc covers: current / total, held to 0...1 (a longer streak draws the whole ring).
    double arcFraction() const;
    // The congratulation once the week is full; the comparison is with seven days whatever total is.
    QString message() const;
    QColor streakColor() const { return streakRed(); }
    QColor trackColor() const { return trackGrey(); }

Q_SIGNALS:
    void circleColorChanged();
    void currentChanged();
    void totalChanged();
    void daysChanged();
    void arcFractionChanged();

private:
    QColor m_circleColor;
    qint64 m_current = 0;
    qint64 m_total = 7;
};
