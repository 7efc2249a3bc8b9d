#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One of the app's symbol pictures (assets/icons/<name>.svg, bundled with this module), drawn by Qt Svg to fit the
// item's rectangle with its proportions kept and centred. The pictures are drawn in black; `color` paints every
// drawn pixel in another colour, keeping its coverage, so one file serves every tint.
class SystemSymbol : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY nameChanged)

public:
    explicit SystemSymbol(QQuickItem* parent = nullptr);

    // The resource path of a symbol's picture.
    static QString resourcePath(const QString& name);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Whether a picture of that name exists and could be read.
    bool isValid() const { return m_valid; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void nameChanged();
    void colorChanged();

private:
    QString m_name;
    QColor m_color = Qt::black;
    bool m_valid = false;
};
