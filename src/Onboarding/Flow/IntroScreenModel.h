#pragma once

#include "PageContext.h"
#include "PageTimers.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The intro screen's demonstration of photo logging, as a timeline on the injected clock: a scan line that swings
// down and up over the viewfinder every 1.5 s until the scan completes, a "Scanning..." badge that narrows to a
// circle at 3.0 s and turns into a green tick at 3.5 s (medium haptic), fades at 5.0 s, then the three food labels
// at 5.7, 6.0 and 6.3 s (a soft haptic each). The values are the targets; the page animates towards them.
// Everything stops when the page goes away.
class IntroScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates it")

    Q_PROPERTY(double animationOffset READ animationOffset NOTIFY animationOffsetChanged)
    Q_PROPERTY(double badgeWidth READ badgeWidth NOTIFY badgeWidthChanged)
    Q_PROPERTY(bool showsScanningText READ showsScanningText NOTIFY badgeWidthChanged)
    Q_PROPERTY(bool scanningComplete READ scanningComplete NOTIFY scanningCompleteChanged)
    Q_PROPERTY(double endTrim READ endTrim NOTIFY endTrimChanged)
    Q_PROPERTY(bool badgeFadedOut READ badgeFadedOut NOTIFY badgeFadedOutChanged)
    Q_PROPERTY(bool quinoaVisible READ quinoaVisible NOTIFY labelsChanged)
    Q_PROPERTY(bool tomatoesVisible READ tomatoesVisible NOTIFY labelsChanged)
    Q_PROPERTY(bool kaleVisible READ kaleVisible NOTIFY labelsChanged)

public:
    static constexpr double kScanTop = 120;
    static constexpr double kScanBottom = -120;
    static constexpr double kBadgeScanningWidth = 120;
    static constexpr double kBadgeDoneWidth = 35;
    static constexpr std::chrono::milliseconds kSwing{1500};
    static constexpr std::chrono::milliseconds kBadgeNarrows{3000};
    static constexpr std::chrono::milliseconds kScanCompletes{3500};
    static constexpr std::chrono::milliseconds kBadgeFadesAfterScan{1500};
    static constexpr std::chrono::milliseconds kFirstLabel{5700};
    static constexpr std::chrono::milliseconds kLabelGap{300};

    explicit IntroScreenModel(PageContext context, QObject* parent = nullptr);

    // The screen came on screen: reports the start of onboarding (the in-house core's step 0, then the product
    // event "[Platewise] Intro Screen") and starts the sweep, the scan result and the labels.
    void start();
    // The screen went away: every pending step is dropped.
    void stop() { m_timers.stop(); }

    // Scan line position: points above the viewfinder's centre (120 top, -120 bottom).
    double animationOffset() const { return m_animationOffset; }
    double badgeWidth() const { return m_badgeWidth; }
    // Only at the full scanning width: the text goes the moment the badge starts to narrow.
    bool showsScanningText() const { return m_badgeWidth == kBadgeScanningWidth; }
    bool scanningComplete() const { return m_scanningComplete; }
    double endTrim() const { return m_endTrim; }
    bool badgeFadedOut() const { return m_badgeFadedOut; }
    bool quinoaVisible() const { return m_labels > 0; }
    bool tomatoesVisible() const { return m_labels > 1; }
    bool kaleVisible() const { return m_labels > 2; }

    // "Get Started": one screen on, at any moment of the demonstration; only while the page is on screen.
    Q_INVOKABLE bool getStarted();

Q_SIGNALS:
    void animationOffsetChanged();
    void badgeWidthChanged();
    void scanningCompleteChanged();
    void endTrimChanged();
    void badgeFadedOutChanged();
    void labelsChanged();
    // The in-house core's onboarding-process event.
    void processEvent(int stepNumber);
    // A product-analytics event (no properties here).
    void analyticsEvent(const QString& name, const QVariantMap& properties);

private:
    void sweep(double towards);
    void completeScan();
    void revealLabel(int count);

    PageContext m_context;
    PageTimers m_timers;
    double m_animationOffset = kScanTop;
    double m_badgeWidth = kBadgeScanningWidth;
    bool m_scanningComplete = false;
    double m_endTrim = 0;
    bool m_badgeFadedOut = false;
    int m_labels = 0;
};
