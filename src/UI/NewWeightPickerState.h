#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The rules of the goal-weight ruler: 0 to 699 whole units, the reference mark at the start weight and the value
// it opens at, a signed distance from there; both kept inside the ruler.
class NewWeightPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int startIndex READ startIndex WRITE setStartIndex NOTIFY changed)
    Q_PROPERTY(int initialOffset READ initialOffset WRITE setInitialOffset NOTIFY changed)
    Q_PROPERTY(int from READ from CONSTANT)
    Q_PROPERTY(int to READ to CONSTANT)
    Q_PROPERTY(int startValue READ startValue NOTIFY changed)
    Q_PROPERTY(int openingValue READ openingValue NOTIFY changed)

public:
    static constexpr int kFrom = 0;
    static constexpr int kTo = 699;

    using QObject::QObject;

    int startIndex() const { return m_startIndex; }
    void setStartIndex(int index);
    int initialOffset() const { return m_initialOffset; }
    void setInitialOffset(int offset);
    int from() const { return kFrom; }
    int to() const { return kTo; }
    int startValue() const;
    int openingValue() const;

Q_SIGNALS:
    void changed();

private:
    int m_startIndex = 0;
    int m_initialOffset = 0;
};
