#pragma once

#include "RulerGeometry.h"
#include "RulerStyle.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The behaviour of the ruler picker (RulerPicker.qml builds on it): which value the scroll offset centres, when
// the ruler reports a value of its own and when it centres the bound value. The QML side supplies the Flickable
// (touch, momentum, bounce) and forwards its offset to scrolled(); this item asks for offsets through
// scrollRequested(), which the QML side applies at once or animates.
//
// `value` works like a slider's: bind it, and write the caller's copy back in onMoved. A value coming from outside
// is centred without animation whenever it differs from the value the ruler currently holds (the one it centred or
// reported last), so writing back the value the ruler has just reported leaves it where it is, while returning to
// an earlier value after some other value was set always moves it.
class RulerView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int from READ from WRITE setFrom NOTIFY rangeChanged)
    Q_PROPERTY(int to READ to WRITE setTo NOTIFY rangeChanged)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(RulerStyle* style READ style CONSTANT)
    Q_PROPERTY(qreal length READ length NOTIFY layoutChanged)
    Q_PROPERTY(qreal contentLength READ contentLength NOTIFY layoutChanged)
    Q_PROPERTY(qreal offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(int shownValue READ shownValue NOTIFY shownValueChanged)

public:
    explicit RulerView(QQuickItem* parent = nullptr);

    int from() const { return m_from; }
    void setFrom(int from);
    int to() const { return m_to; }
    void setTo(int to);
    int value() const { return m_value; }
    void setValue(int value);
    RulerStyle* style() const { return m_style; }

    // The extent along the axis, and how far the content scrolls.
    qreal length() const;
    qreal contentLength() const;
    // The scroll offset last seen or set, and the value drawn as selected.
    qreal offset() const { return m_offset; }
    int shownValue() const { return m_shownValue; }

    Ruler::Geometry geometry() const;

    // The value centred at a scroll offset (see Ruler::Geometry::valueAtOffset; the fallback is the value shown).
    Q_INVOKABLE int valueAtOffset(qreal offset) const;
    // The Flickable moved to `offset`: record it and, for a move the ruler did not make itself, report each new
    // value that reaches the centre line.
    Q_INVOKABLE void scrolled(qreal offset);
    // The finger lifted without momentum: glide to the nearest tick.
    Q_INVOKABLE void dragEnded();
    // Where a flick released at `offset` with `velocity` (points per second, in the direction of growing offsets)
    // would come to rest under the ruler's fast deceleration.
    Q_INVOKABLE qreal projectedOffset(qreal offset, qreal velocity) const;
    // The finger lifted with momentum heading for `target`: the offset of the nearest tick within lo..hi, where the
    // deceleration ends instead. A target that is not finite is returned unchanged.
    Q_INVOKABLE qreal snappedOffset(qreal target) const;

    // Centres `value`, animated or not. Without a length or a pitch the value waits for the next layout pass.
    void scrollTo(int value, bool animated);
    // The layout pass (run by the polish step): once the view has a length, centres the value that waited for it,
    // or the held value again after the size, range or style changed.
    void layout();

Q_SIGNALS:
    void rangeChanged();
    void valueChanged();
    // The ruler itself changed `value` (a drag or a deceleration brought a new value to the centre line).
    void moved();
    void layoutChanged();
    void offsetChanged();
    void shownValueChanged();
    // The scroll offset should become `offset`; immediately when `animated` is false.
    void scrollRequested(qreal offset, bool animated);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    void requestLayout();
    void setOffset(qreal offset);
    void setShownValue(int value);

    int m_from = 0;
    int m_to = 1;
    int m_value = 0;
    RulerStyle* m_style;
    qreal m_offset = 0;
    int m_shownValue = 0;
    std::optional<int> m_pendingCentre;
    bool m_hasLaidOut = false;
    // True while the ruler sets the offset itself, and while a layout pass is due (the Flickable may clamp its
    // offset to new bounds meanwhile): offsets seen then are not the person's doing and report nothing.
    bool m_isSettingOffset = false;
    bool m_layoutDue = false;
};
