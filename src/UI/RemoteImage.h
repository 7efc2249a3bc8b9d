#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class RemoteImageLoader;

// A photo from the network (RemoteImageLoader), filling the item with its proportions kept and the overflow cut
// off, clipped to a rounded rectangle of `radius`. It draws nothing until the picture has arrived (`loaded`), so the
// view shows its own placeholder underneath meanwhile, and for good when the picture cannot be had.
class RemoteImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    explicit RemoteImage(QQuickItem* parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString& source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool loaded() const { return !m_image.isNull(); }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();
    void loadedChanged();

protected:
    void componentComplete() override;

private:
    void fetch();
    void take(const QImage& image);

    QString m_source;
    qreal m_radius = 0;
    QImage m_image;
    QPointer<RemoteImageLoader> m_loader;
};
