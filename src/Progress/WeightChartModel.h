#pragma once

#include "UserInfoViewModel.h"
#include "WeightChart.h"
#include "WeightServices.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What a weight chart draws, in the plot's own coordinates: the entries' positions, the goal line, the weight and
// date marks, and the selection label of a finger on the chart. The history chart follows its period; the recent
// chart (`recent`) shows the seven newest entries in a window of their own. Recomputed whenever the history, the
// profile, the period or the plot's size changes.
class WeightChartModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
    Q_PROPERTY(WeightServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(bool recent READ recent WRITE setRecent NOTIFY recentChanged)
    Q_PROPERTY(qreal plotWidth READ plotWidth WRITE setPlotWidth NOTIFY plotSizeChanged)
    Q_PROPERTY(qreal plotHeight READ plotHeight WRITE setPlotHeight NOTIFY plotSizeChanged)

    // How far a change of period has come, 0 to 1: positions move from the window shown before to the new one.
    // The view animates it after each change of period; left alone it stays at 1.
    Q_PROPERTY(qreal transition READ transition WRITE setTransition NOTIFY chartChanged)
    Q_PROPERTY(QList<QPointF> points READ points NOTIFY chartChanged)
    Q_PROPERTY(bool hasEntries READ hasEntries NOTIFY chartChanged)
    Q_PROPERTY(bool drawsLine READ drawsLine NOTIFY chartChanged)
    // Diameters of an entry's black dot and of its white centre; 0 where none is drawn.
    Q_PROPERTY(qreal dotDiameter READ dotDiameter NOTIFY chartChanged)
    Q_PROPERTY(qreal centreDiameter READ centreDiameter NOTIFY chartChanged)
    Q_PROPERTY(qreal goalY READ goalY NOTIFY chartChanged)
    // {position, label} of each weight mark (y) and date mark (x).
    Q_PROPERTY(QVariantList yMarks READ yMarks NOTIFY chartChanged)
    Q_PROPERTY(QVariantList xMarks READ xMarks NOTIFY chartChanged)

    Q_PROPERTY(bool selectionVisible READ selectionVisible NOTIFY selectionChanged)
    Q_PROPERTY(QPointF selectionPoint READ selectionPoint NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionWeight READ selectionWeight NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionDate READ selectionDate NOTIFY selectionChanged)

public:
    explicit WeightChartModel(QObject* parent = nullptr);

    UserInfoViewModel* userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfoViewModel* userInfo);
    WeightServices* services() const { return m_services; }
    void setServices(WeightServices* services);
    int period() const { return m_period; }
    void setPeriod(int period);
    bool recent() const { return m_recent; }
    void setRecent(bool recent);
    qreal plotWidth() const { return m_plotWidth; }
    void setPlotWidth(qreal width);
    qreal plotHeight() const { return m_plotHeight; }
    void setPlotHeight(qreal height);
    qreal transition() const { return m_transition; }
    void setTransition(qreal transition);

    const QList<QPointF>& points() const { return m_points; }
    bool hasEntries() const { return !m_entries.isEmpty(); }
    bool drawsLine() const { return m_entries.size() > 1; }
    qreal dotDiameter() const { return m_dotDiameter; }
    qreal centreDiameter() const { return m_centreDiameter; }
    qreal goalY() const { return m_goalY; }
    const QVariantList& yMarks() const { return m_yMarks; }
    const QVariantList& xMarks() const { return m_xMarks; }

    bool selectionVisible() const { return m_selection.has_value(); }
    QPointF selectionPoint() const { return m_finger; }
    QString selectionWeight() const;
    QString selectionDate() const;

    // A finger at (x, y) of the plot: selects the entry nearest to the date under x. Without entries nothing is
    // selected.
    Q_INVOKABLE void selectAt(qreal x, qreal y);
    // The finger was lifted.
    Q_INVOKABLE void clearSelection();

    // What the drawing is made of, for tests.
    const QList<WeightHistoricalData>& entries() const { return m_entries; }
    const WeightChart::DateWindow& window() const { return m_window; }
    WeightChart::WeightRange weightRange() const { return m_range; }

Q_SIGNALS:
    void userInfoChanged();
    void servicesChanged();
    void periodChanged();
    void recentChanged();
    void plotSizeChanged();
    void chartChanged();
    void selectionChanged();

private:
    void recompute();
    // Places everything in the window shown at this point of the transition.
    void layout();
    qreal xOf(const QDateTime& date) const;
    qreal yOf(double weight) const;

    QPointer<UserInfoViewModel> m_userInfo;
    QPointer<WeightServices> m_services;
    int m_period = WeightPeriod::OneMonth;
    bool m_recent = false;
    qreal m_plotWidth = 0;
    qreal m_plotHeight = 0;

    QList<WeightHistoricalData> m_entries;
    WeightChart::DateWindow m_window; // where the chart settles
    WeightChart::DateWindow m_from;   // where the last change of period started
    WeightChart::DateWindow m_shown;  // what the positions are computed in
    qreal m_transition = 1.0;
    double m_goal = 0.0;
    QList<int> m_weightMarks;
    QList<QDateTime> m_markDates;
    QStringList m_markLabels;
    WeightChart::WeightRange m_range;
    QList<QPointF> m_points;
    qreal m_dotDiameter = 0;
    qreal m_centreDiameter = 0;
    qreal m_goalY = 0;
    QVariantList m_yMarks;
    QVariantList m_xMarks;
    QString m_unit;

    std::optional<WeightHistoricalData> m_selection;
    QPointF m_finger;
};
