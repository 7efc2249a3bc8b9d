/*
 * Turns an address into a painted picture: setSource() records it and drops the old image, fetch()
 * asks the engine's shared loader for it, and take() stores the result and schedules a repaint. A
 * picture can come straight from the loader's cache or later through its finished signal.
 */
#include "RemoteImage.h"

#include "RemoteImageLoader.h"

#include <QPainter>
#include <QPainterPath>

RemoteImage::RemoteImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RemoteImage::setSource(const QString& source)
{
    if (m_source == source) {
        return;
    }
    m_source = source;
    Q_EMIT sourceChanged();
    // The old picture goes first, so it is not shown under the new address while that one loads.
    take(QImage());
    // Before completion the address is just recorded; componentComplete() then fetches it.
    if (isComponentComplete()) {
        fetch();
    }
}

void RemoteImage::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius)) {
        return;
    }
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void RemoteImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    fetch();
}

void RemoteImage::fetch()
{
    if (!m_loader) {
        m_loader = RemoteImages::of(this);
        if (!m_loader) {
            return;
        }
        // The loader announces every address to all connected items, so a late answer for a former
        // source is dropped by the comparison.
        connect(m_loader, &RemoteImageLoader::finished, this, [this](const QString& address, bool ok) {
            if (ok && address == m_source) {
                take(m_loader->image(address));
            }
        });
    }
    if (m_source.isEmpty()) {
        return;
    }
    // The cache has to be asked first: load() returns without a signal for a picture it already
    // holds.
    const QImage cached = m_loader->image(m_source);
    if (!cached.isNull()) {
        take(cached);
        return;
    }
    m_loader->load(m_source);
}

void RemoteImage::take(const QImage& image)
{
    const bool wasLoaded = loaded();
    m_image = image;
    if (wasLoaded != loaded()) {
        Q_EMIT loadedChanged();
    }
    update();
}

void RemoteImage::paint(QPainter* painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const QRectF target(0, 0, width(), height());
    // Fill the item: scale to cover, centre, cut off what overflows.
    const qreal scale = qMax(target.width() / m_image.width(), target.height() / m_image.height());
    // The part of the picture that fits, in image pixels. A 400x200 picture in a 100x100 item
    // gives scale 0.5, shown 200x200 and a source starting at (100, 0).
    const QSizeF shown(target.width() / scale, target.height() / scale);
    const QRectF source((m_image.width() - shown.width()) / 2, (m_image.height() - shown.height()) / 2, shown.width(),
                        shown.height());
    QPainterPath clip;
    clip.addRoundedRect(target, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(target, m_image, source);
}
