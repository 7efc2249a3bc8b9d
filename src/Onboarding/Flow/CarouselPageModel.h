#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One page of the video introduction: a looping clip and a caption that shows from a fixed playback time. Only the
// page on screen is active and has a player; a page made inactive drops its player and hides its caption, so coming
// back starts the clip from the beginning. The playback ticks (every 0.1 s of the player's position) decide what
// shows: the caption from `showTextAfter` (at once when that is 0), and, on the last page, the dark gradient from
// 2.0 s, which also turns the caption white. Both are worked out again at every tick, so they hide again after the
// clip loops back to its start.
class CarouselPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The video introduction creates its pages")

    Q_PROPERTY(int tabIndex READ tabIndex CONSTANT)
    Q_PROPERTY(QString videoName READ videoName CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(bool hasPlayer READ hasPlayer NOTIFY activeChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY activeChanged)
    Q_PROPERTY(bool showText READ showText NOTIFY showTextChanged)
    Q_PROPERTY(bool showGradientNow READ showGradientNow NOTIFY showGradientNowChanged)

public:
    static constexpr int kTickMs = 100;
    static constexpr double kGradientFrom = 2.0;
    static constexpr int kGradientPage = 2;

    struct Content
    {
        int tabIndex = 0;
        QString videoName;
        QString caption;
        double showTextAfter = 0;
        bool showGradient = false;
    };

    CarouselPageModel(Content content, QObject* parent = nullptr);

    int tabIndex() const { return m_content.tabIndex; }
    QString videoName() const { return m_content.videoName; }
    QString caption() const { return m_content.caption; }
    double showTextAfter() const { return m_content.showTextAfter; }
    bool isActive() const { return m_active; }
    // Active with a clip found: the page shows the video and ticks.
    bool hasPlayer() const { return m_active && !m_source.isEmpty(); }
    QUrl source() const { return m_active ? m_source : QUrl(); }
    bool showText() const { return m_showText; }
    bool showGradientNow() const { return m_showGradientNow; }

    // Makes the page the active one with the clip at `source` (empty when it was not found: no video, no ticks,
    // no caption). Does nothing when it is active already.
    void activate(const QUrl& source);
    // Stops the page: no player, caption and gradient hidden.
    void deactivate();

    // A playback tick at `positionMs` of the clip; ignored unless the page has a player.
    Q_INVOKABLE void tick(qint64 positionMs);

Q_SIGNALS:
    void activeChanged();
    void showTextChanged();
    void showGradientNowChanged();
    // The app came back to the foreground while this page was active: play its player again.
    void resumeRequested();

private:
    void setShowText(bool show);
    void setShowGradientNow(bool show);

    Content m_content;
    bool m_active = false;
    QUrl m_source;
    bool m_showText = false;
    bool m_showGradientNow = false;
};
