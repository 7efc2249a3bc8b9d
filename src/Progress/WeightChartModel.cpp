/*
 * Turns the weight history and profile into pixel positions, labels and dot sizes for a chart.
 * Work is split in two stages: recompute picks the entries, window, range and marks, then layout
 * maps them to the plot. Changes of data, mode, period or size go through both, while a change of
 * transition repeats only the layout. The window on screen is kept apart from the target window,
 * so that a period change can slide between them; positions and hit testing both use the one on
 * screen.
 */
#include "WeightChartModel.h"

#include "Clock.h"
#include "UserInfoBinding.h"
#include "UserInfoViewModel.h"
#include "WeightServices.h"
#include "WeightText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The chart marks' symbol sizes are areas in square points; the dots are drawn by their diameters.
qreal diameterOfArea(qreal area)
{
    // An area of 30 becomes a diameter of about 5.5, 40 about 6.3 and 7 about 2.6.
    return std::sqrt(area);
}

QVariantMap mark(qreal position, const QString& label)
{
    return {{QStringLiteral("position"), position}, {QStringLiteral("label"), label}};
}

} // namespace

WeightChartModel::WeightChartModel(QObject* parent) : QObject(parent) {}

void WeightChartModel::setUserInfo(UserInfoViewModel* userInfo)
{
    if (!rebindUserInfo(m_userInfo, userInfo, this)) {
        return;
    }
    if (m_userInfo) {
        // Both signals are needed: the entries come from the weights, the unit and the goal from
        // the profile.
        connect(m_userInfo, &UserInfoViewModel::userWeightChanged, this, &WeightChartModel::recompute);
        connect(m_userInfo, &UserInfoViewModel::userInfoChanged, this, &WeightChartModel::recompute);
    }
    Q_EMIT userInfoChanged();
    recompute();
}

void WeightChartModel::setServices(WeightServices* services)
{
    if (m_services == services) {
        return;
    }
    m_services = services;
    Q_EMIT servicesChanged();
    recompute();
}

void WeightChartModel::setPeriod(int period)
{
    // Rejecting unknown values here is what lets recompute cast the stored number to a Period
    // unchecked.
    if (m_period == period || !WeightPeriod::fromRaw(period)) {
        return;
    }
    // A transition from here runs from the window shown now to the new one.
    m_from = m_shown;
    m_period = period;
    Q_EMIT periodChanged();
    // The transition is left as it stands: at 1 the new window shows at once, and a lower value
    // set later mixes it with the window saved above.
    recompute();
}

void WeightChartModel::setRecent(bool recent)
{
    if (m_recent == recent) {
        return;
    }
    m_recent = recent;
    Q_EMIT recentChanged();
    recompute();
}

void WeightChartModel::setPlotWidth(qreal width)
{
    if (qFuzzyCompare(m_plotWidth, width)) {
        return;
    }
    m_plotWidth = width;
    Q_EMIT plotSizeChanged();
    recompute();
}

void WeightChartModel::setPlotHeight(qreal height)
{
    if (qFuzzyCompare(m_plotHeight, height)) {
        return;
    }
    m_plotHeight = height;
    Q_EMIT plotSizeChanged();
    recompute();
}

void WeightChartModel::setTransition(qreal transition)
{
    transition = std::clamp(transition, 0.0, 1.0);
    if (qFuzzyCompare(m_transition, transition)) {
        return;
    }
    m_transition = transition;
    // Only the positions move, so the entries are not rebuilt, the time is not read again and a
    // selection survives the animation.
    layout();
}

qreal WeightChartModel::xOf(const QDateTime& date) const
{
    const qint64 span = m_shown.lower.msecsTo(m_shown.upper);
    // An empty window has no scale to divide by, so its dates go to the middle.
    if (span <= 0) {
        return m_plotWidth / 2;
    }
    // Not limited to the plot: a date before the window gets a negative position, and one after it
    // lies beyond the width.
    return m_plotWidth * qreal(m_shown.lower.msecsTo(date)) / qreal(span);
}

qreal WeightChartModel::yOf(double weight) const
{
    const int span = m_range.upper - m_range.lower;
    if (span <= 0) {
        return m_plotHeight / 2;
    }
    // Screen y grows downwards, so the weight is subtracted from the bottom edge: with a range of
    // 65 to 90 and a height of 250, a weight of 70 lies at 200.
    return m_plotHeight - m_plotHeight * (weight - m_range.lower) / span;
}

void WeightChartModel::recompute()
{
    const QDateTime now = m_services ? m_services->clock().now() : QDateTime::currentDateTime();
    const std::optional<QList<WeightHistoricalData>> none;
    const auto& weights = m_userInfo ? m_userInfo->userWeight() : none;
    const std::optional<UserInfo> noProfile;
    const auto& profile = m_userInfo ? m_userInfo->userInfo() : noProfile;
    const auto period = static_cast<WeightPeriod::Period>(m_period);
    const QLocale locale;

    QList<QDateTime> dates;
    // The recent chart ignores the period. In both branches the entries come first, since the
    // window is derived from them and the dates from the window.
    if (m_recent) {
        m_entries = WeightChart::lastSevenEntries(weights);
        m_window = WeightChart::recentTimeWindow(m_entries, now);
        dates = WeightChart::recentAxisDates(m_window);
    } else {
        m_entries = WeightChart::sortedEntries(weights);
        m_window = WeightChart::timeWindow(period, m_entries, now);
        dates = WeightChart::xAxisMarks(m_window, WeightChart::xAxisMarkCount(m_entries.size()));
    }
    m_range = WeightChart::yDomain(m_entries);
    m_unit = WeightText::unitLabel(profile);

    const bool single = m_entries.size() == 1;
    const bool dots = m_recent || single || WeightChart::showsDailyPoints(period, m_entries);
    // A lone entry gets a larger dot, and it gets one in any period because no line can be drawn
    // from it. Zero means no dot.
    m_dotDiameter = !dots ? 0 : diameterOfArea(single ? 40 : 30);
    // The history chart's lone entry is a plain black dot; everywhere else a dot has a white centre.
    m_centreDiameter = !dots || (single && !m_recent) ? 0 : diameterOfArea(7);
    m_goal = WeightChart::goalWeight(profile);
    m_weightMarks = WeightChart::yAxisMarks(m_entries);
    m_markDates = dates;
    const QString format =
        !m_recent && period == WeightPeriod::OneWeek ? QStringLiteral("ddd") : QStringLiteral("MMM d");
    m_markLabels.clear();
    // Filled in the order of `m_markDates`, because layout pairs the two lists by index.
    for (const QDateTime& date : std::as_const(dates)) {
        m_markLabels.append(locale.toString(date.toLocalTime().date(), format));
    }
    layout();
    // The selection is a copy of an entry from the previous list and may no longer be on the
    // chart. The test avoids a signal when nothing was selected.
    if (m_selection) {
        clearSelection();
    }
}

void WeightChartModel::layout()
{
    // `m_from` has no valid date until a period change has saved a window that was laid out, so
    // before that the target is shown directly.
    if (m_transition >= 1.0 || !m_from.lower.isValid()) {
        m_shown = m_window;
    } else {
        // Moves each end separately: from 1 June towards 11 June at 0.25 gives 2.5 days, noon on 3
        // June. This must come before the positions below, as xOf reads `m_shown`.
        const auto between = [this](const QDateTime& from, const QDateTime& to) {
            return from.addMSecs(qint64(std::llround(qreal(from.msecsTo(to)) * m_transition)));
        };
        m_shown = {between(m_from.lower, m_window.lower), between(m_from.upper, m_window.upper)};
    }
    m_points.clear();
    for (const WeightHistoricalData& entry : std::as_const(m_entries)) {
        m_points.append(QPointF(xOf(entry.date_recorded), yOf(entry.recorded_weight)));
    }
    // The range is built from the entries alone, so the goal may lie outside the plot: 60 in a
    // range of 65 to 90 at height 250 gives 300.
    m_goalY = yOf(m_goal);
    m_yMarks.clear();
    for (int value : std::as_const(m_weightMarks)) {
        m_yMarks.append(mark(yOf(value), QString::number(value)));
    }
    m_xMarks.clear();
    for (qsizetype i = 0; i < m_markDates.size(); ++i) {
        m_xMarks.append(mark(xOf(m_markDates[i]), m_markLabels[i]));
    }
    Q_EMIT chartChanged();
}
void WeightChartModel::selectAt(qreal x, qreal y)
{
    m_finger = QPointF(x, y);
    if (m_plotWidth > 0 && !m_entries.isEmpty()) {
        const qint64 span = m_shown.lower.msecsTo(m_shown.upper);
        // The inverse of xOf, on the same window: with 7 days across 700 pixels, x = 250 is 2.5
        // days after the lower end. The width was checked above because it divides here.
        const QDateTime at = m_shown.lower.addMSecs(qint64(std::llround(qreal(span) * x / m_plotWidth)));
        if (const auto index = WeightChart::nearestEntry(m_entries, at)) {
            m_selection = m_entries[*index];
        }
    }
    // Sent even when the entry stays the same, since the finger has moved.
    Q_EMIT selectionChanged();
}

void WeightChartModel::clearSelection()
{
    m_selection.reset();
    m_finger = {};
    Q_EMIT selectionChanged();
}

QString WeightChartModel::selectionWeight() const
{
    return m_selection ? WeightText::weight(m_selection->recorded_weight) + QLatin1Char(' ') + m_unit : QString();
}

QString WeightChartModel::selectionDate() const
{
    // Converted to local time as the axis labels are, so both name the same day.
    return m_selection ? WeightText::longDate(m_selection->date_recorded.toLocalTime().date()) : QString();
}
