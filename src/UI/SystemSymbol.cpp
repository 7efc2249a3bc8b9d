/*
 * Reads a named SVG from the module's resources and paints it, tinted, into the item. Setting the
 * name checks once whether the picture is readable and keeps the answer, which painting relies on.
 * No renderer is kept: each paint parses the SVG again.
 */
#include "SystemSymbol.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

SystemSymbol::SystemSymbol(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(24, 24);
}

QString SystemSymbol::resourcePath(const QString& name)
{
    return QStringLiteral(":/qt/qml/Platewise/UI/icons/%1.svg").arg(name);
}

void SystemSymbol::setName(const QString& name)
{
    if (name == m_name) {
        return;
    }
    m_name = name;
    // Set before the signal, because the valid property is also announced by nameChanged.
    m_valid = !name.isEmpty() && QSvgRenderer(resourcePath(name)).isValid();
    Q_EMIT nameChanged();
    update();
}

void SystemSymbol::setColor(const QColor& color)
{
    if (color == m_color) {
        return;
    }
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void SystemSymbol::paint(QPainter* painter)
{
    if (!m_valid || width() <= 0 || height() <= 0) {
        return;
    }
    QSvgRenderer renderer(resourcePath(m_name));
    QSizeF size = renderer.defaultSize();
    // A 48 x 24 picture in a 24 x 24 item becomes 24 x 12 and is drawn 6 units down.
    size.scale(width(), height(), Qt::KeepAspectRatio);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());

    // Drawn at the window's pixel density, then tinted through its own coverage.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage picture((QSizeF(width(), height()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter inner(&picture);
        inner.setRenderHint(QPainter::Antialiasing);
        renderer.render(&inner, target);
        // SourceIn scales the fill by the alpha already drawn, so the symbol must be rendered
        // first.
        inner.setCompositionMode(QPainter::CompositionMode_SourceIn);
        inner.fillRect(QRectF(0, 0, width(), height()), m_color);
    }
    painter->drawImage(QRectF(0, 0, width(), height()), picture);
}
