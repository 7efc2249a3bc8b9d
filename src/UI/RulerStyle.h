#pragma once

#include "RulerGeometry.h"

#include <QColor>
#include <QFont>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The ruler's filled strip from the start value to the centre line, as QML declares it.
class RulerBand : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal breadth READ breadth WRITE setBreadth NOTIFY changed)

public:
    using QObject::QObject;

    QColor color() const { return m_band.color; }
    void setColor(const QColor& color);
    qreal breadth() const { return m_band.breadth; }
    void setBreadth(qreal breadth);
    const Ruler::Band& band() const { return m_band; }

Q_SIGNALS:
    void changed();

private:
    Ruler::Band m_band;
};

// A bar drawn across the ruler (at the start value or at the centre line), as QML declares it.
class RulerMarker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal thickness READ thickness WRITE setThickness NOTIFY changed)
    Q_PROPERTY(qreal length READ length WRITE setLength NOTIFY changed)
    Q_PROPERTY(qreal capDiameter READ capDiameter WRITE setCapDiameter NOTIFY changed)

public:
    using QObject::QObject;

    QColor color() const { return m_marker.color; }
    void setColor(const QColor& color);
    qreal thickness() const { return m_marker.thickness; }
    void setThickness(qreal thickness);
    qreal length() const { return m_marker.length; }
    void setLength(qreal length);
    qreal capDiameter() const { return m_marker.capDiameter; }
    void setCapDiameter(qreal diameter);
    const Ruler::Marker& marker() const { return m_marker; }

Q_SIGNALS:
    void changed();

private:
    Ruler::Marker m_marker;
};

// The look of one ruler picker. It starts as the standard style (horizontal, pitch 12, ticks 2 wide, 30 and 50
// long, a major tick every 10 values, grey #DADADA ticks, 12-point light captions in black) and callers change
// the fields they need through the picker's `style` group. `contentBreadth` 0 or less means the view's own extent;
// an invalid `travelledTickColor`, a null band or marker, an empty `startCaption` and a `tickCaption` that is not a
// function each mean that part is absent. `tickCaption(value)` returns the text of a major tick.
class RulerStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Every RulerPicker has its own style; set its fields through the picker's style group.")
    Q_PROPERTY(Axis axis READ axis WRITE setAxis NOTIFY changed)
    Q_PROPERTY(qreal pitch READ pitch WRITE setPitch NOTIFY changed)
    Q_PROPERTY(qreal thickness READ thickness WRITE setThickness NOTIFY changed)
    Q_PROPERTY(qreal minorBreadth READ minorBreadth WRITE setMinorBreadth NOTIFY changed)
    Q_PROPERTY(qreal majorBreadth READ majorBreadth WRITE setMajorBreadth NOTIFY changed)
    Q_PROPERTY(int majorEvery READ majorEvery WRITE setMajorEvery NOTIFY changed)
    Q_PROPERTY(qreal contentBreadth READ contentBreadth WRITE setContentBreadth NOTIFY changed)
    Q_PROPERTY(QColor tickColor READ tickColor WRITE setTickColor NOTIFY changed)
    Q_PROPERTY(QColor travelledTickColor READ travelledTickColor WRITE setTravelledTickColor RESET
                   resetTravelledTickColor NOTIFY changed)
    Q_PROPERTY(RulerBand* band READ band WRITE setBand NOTIFY changed)
    Q_PROPERTY(RulerMarker* startMarker READ startMarker WRITE setStartMarker NOTIFY changed)
    Q_PROPERTY(RulerMarker* centreMarker READ centreMarker WRITE setCentreMarker NOTIFY changed)
    Q_PROPERTY(QString startCaption READ startCaption WRITE setStartCaption NOTIFY changed)
    Q_PROPERTY(QJSValue tickCaption READ tickCaption WRITE setTickCaption NOTIFY changed)
    Q_PROPERTY(QFont captionFont READ captionFont WRITE setCaptionFont NOTIFY changed)
    Q_PROPERTY(QColor captionColor READ captionColor WRITE setCaptionColor NOTIFY changed)

public:
    enum Axis
    {
        Horizontal,
        Vertical
    };
    Q_ENUM(Axis)

    explicit RulerStyle(QObject* parent = nullptr);

    Axis axis() const;
    void setAxis(Axis axis);
    qreal pitch() const { return m_style.pitch; }
    void setPitch(qreal pitch);
    qreal thickness() const { return m_style.thickness; }
    void setThickness(qreal thickness);
    qreal minorBreadth() const { return m_style.minorBreadth; }
    void setMinorBreadth(qreal breadth);
    qreal majorBreadth() const { return m_style.majorBreadth; }
    void setMajorBreadth(qreal breadth);
    int majorEvery() const { return m_style.majorEvery; }
    void setMajorEvery(int every);
    qreal contentBreadth() const { return m_style.contentBreadth.value_or(0); }
    void setContentBreadth(qreal breadth);
    QColor tickColor() const { return m_style.tickColor; }
    void setTickColor(const QColor& color);
    QColor travelledTickColor() const { return m_style.travelledTickColor.value_or(QColor()); }
    void setTravelledTickColor(const QColor& color);
    void resetTravelledTickColor();
    RulerBand* band() const { return m_band; }
    void setBand(RulerBand* band);
    RulerMarker* startMarker() const { return m_startMarker; }
    void setStartMarker(RulerMarker* marker);
    RulerMarker* centreMarker() const { return m_centreMarker; }
    void setCentreMarker(RulerMarker* marker);
    QString startCaption() const { return m_startCaption; }
    void setStartCaption(const QString& caption);
    QJSValue tickCaption() const { return m_tickCaption; }
    void setTickCaption(const QJSValue& function);
    QFont captionFont() const { return m_captionFont; }
    void setCaptionFont(const QFont& font);
    QColor captionColor() const { return m_captionColor; }
    void setCaptionColor(const QColor& color);

    // The geometry's view of this style, with the band and markers as they are now.
    Ruler::Style style() const;
    // The caption texts: the tick caption function and the start caption, when present.
    Ruler::CaptionSource captions() const;

Q_SIGNALS:
    // Any field changed, including a field of the band or of a marker.
    void changed();

private:
    template <typename T> void watch(QPointer<T>& slot, T* object);

    Ruler::Style m_style;
    QPointer<RulerBand> m_band;
    QPointer<RulerMarker> m_startMarker;
    QPointer<RulerMarker> m_centreMarker;
    QString m_startCaption;
    QJSValue m_tickCaption;
    QFont m_captionFont;
    QColor m_captionColor = Qt::black;
};
