#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules of the vertical height ruler: 0 to 299 whole centimetres, or inches in imperial units, a long tick
// every 10 cm or every foot, captioned 170 or 5' 0".
class HeightRulerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int startIndex READ startIndex WRITE setStartIndex NOTIFY changed)
    Q_PROPERTY(bool isMetric READ isMetric WRITE setMetric NOTIFY changed)
    Q_PROPERTY(int from READ from CONSTANT)
    Q_PROPERTY(int to READ to CONSTANT)
    Q_PROPERTY(int startValue READ startValue NOTIFY changed)
    Q_PROPERTY(int majorEvery READ majorEvery NOTIFY changed)

public:
    static constexpr int kFrom = 0;
    static constexpr int kTo = 299;

    using QObject::QObject;

    int startIndex() const { return m_startIndex; }
    void setStartIndex(int index);
    bool isMetric() const { return m_metric; }
    void setMetric(bool metric);
    int from() const { return kFrom; }
    int to() const { return kTo; }
    int startValue() const { return clamped(m_startIndex); }
    int majorEvery() const { return m_metric ? 10 : 12; }

    Q_INVOKABLE static int clamped(int value);
    // A long tick's caption: the centimetres, or feet, apostrophe, space, inches and the inches sign.
    Q_INVOKABLE QString caption(int value) const;

Q_SIGNALS:
    void changed();

private:
    int m_startIndex = 0;
    bool m_metric = false;
};
