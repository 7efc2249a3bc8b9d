/*
 * Activation opens the gate for ticks, ticks turn the playback position into two visibility flags,
 * and deactivation closes the gate and clears both. The setters signal only real changes, so
 * frequent ticks don't make bindings re-evaluate needlessly.
 */
#include "CarouselPageModel.h"

CarouselPageModel::CarouselPageModel(Content content, QObject* parent) : QObject(parent), m_content(std::move(content))
{}

void CarouselPageModel::activate(const QUrl& source)
{
    if (m_active) {
        return;
    }
    m_active = true;
    m_source = source;
    Q_EMIT activeChanged();
}

void CarouselPageModel::deactivate()
{
    if (m_active) {
        m_active = false;
        m_source = QUrl();
        Q_EMIT activeChanged();
    }
    // Runs even when the page was already inactive, so both flags end up false either way.
    setShowText(false);
    setShowGradientNow(false);
}

void CarouselPageModel::tick(qint64 positionMs)
{
    if (!hasPlayer()) {
        return;
    }
    const double seconds = double(positionMs) / 1000.0;
    // With showTextAfter at 1.5, a tick at 1400 ms hides the caption and one at 1500 ms shows it.
    setShowText(m_content.showTextAfter > 0 ? seconds >= m_content.showTextAfter : true);
    if (m_content.showGradient && m_content.tabIndex == kGradientPage) {
        setShowGradientNow(seconds >= kGradientFrom);
    }
}

void CarouselPageModel::setShowText(bool show)
{
    if (show == m_showText) {
        return;
    }
    m_showText = show;
    Q_EMIT showTextChanged();
}

void CarouselPageModel::setShowGradientNow(bool show)
{
    if (show == m_showGradientNow) {
        return;
    }
    m_showGradientNow = show;
    Q_EMIT showGradientNowChanged();
}
