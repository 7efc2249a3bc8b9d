/*
 * Holds the current page of the how-to pager and derives each step's label, text and text size
 * from the page index, which counts from 0. The icon depends on the services alone, so it is
 * announced through `servicesChanged`.
 */
#include "HowToWidgetsModel.h"

#include "AppBundle.h"
#include "AppImages.h"
#include "ProfileServices.h"

HowToWidgetsModel::HowToWidgetsModel(QObject* parent) : QObject(parent) {}

void HowToWidgetsModel::setServices(ProfileServices* services)
{
    if (m_services == services) {
        return;
    }
    m_services = services;
    Q_EMIT servicesChanged();
}

void HowToWidgetsModel::setSelectedTab(int tab)
{
    // Refusing the page already shown keeps a two-way binding with the pager from signalling for
    // nothing.
    if (tab < 0 || tab >= pageCount() || tab == m_selectedTab) {
        return;
    }
    m_selectedTab = tab;
    Q_EMIT selectedTabChanged();
}

QString HowToWidgetsModel::stepLabel(int page)
{
    // Page 0 gives "01": the leading zero is fixed text, not padding.
    return tr("0%1").arg(page + 1);
}

QString HowToWidgetsModel::stepText(int page)
{
    switch (page) {
    case 0:
        return tr("Hold an empty area of the home screen & tap the plus button.");
    case 1:
        return tr("Search for Platewise & tap on it");
    case 2:
        return tr("Pick the widget you like and then tap Add Widget");
    default:
        return {};
    }
}

int HowToWidgetsModel::stepTextSize(int page)
{
    return page == 0 ? 18 : 20;
}

QUrl HowToWidgetsModel::appIcon() const
{
    // Both the services and their bundle must exist before the bundle is dereferenced.
    if (!m_services || !m_services->bundle()) {
        return {};
    }
    return appIcon(*m_services->bundle());
}

QUrl HowToWidgetsModel::appIcon(const AppBundle& bundle)
{
    return AppImages::primaryIcon(bundle);
}
