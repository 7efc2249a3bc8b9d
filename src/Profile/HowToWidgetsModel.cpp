#include "HowToWidgetsModel.h"

#include "AppBundle.h"
#include "ProfileServices.h"

#include <QFile>
#include <QVariantList>
#include <QVariantMap>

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
    if (tab < 0 || tab >= pageCount() || tab == m_selectedTab) {
        return;
    }
    m_selectedTab = tab;
    Q_EMIT selectedTabChanged();
}

QString HowToWidgetsModel::stepLabel(int page)
{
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
    if (!m_services || !m_services->bundle()) {
        return {};
    }
    return appIcon(*m_services->bundle());
}

QUrl HowToWidgetsModel::appIcon(const AppBundle& bundle)
{
    const QVariant icons = bundle.infoValue(QStringLiteral("CFBundleIcons"));
    if (icons.typeId() != QMetaType::QVariantMap) {
        return {};
    }
    const QVariant primary = icons.toMap().value(QStringLiteral("CFBundlePrimaryIcon"));
    if (primary.typeId() != QMetaType::QVariantMap) {
        return {};
    }
    const QVariant files = primary.toMap().value(QStringLiteral("CFBundleIconFiles"));
    if (files.typeId() != QMetaType::QVariantList) {
        return {};
    }
    const QVariantList names = files.toList();
    for (const QVariant& name : names) {
        if (name.typeId() != QMetaType::QString) {
            return {};
        }
    }
    if (names.isEmpty()) {
        return {};
    }
    // Only the last name counts, as the bundle lists its icons from the smallest to the largest.
    const QString name = names.last().toString();
    const QString path = QStringLiteral(":/qt/qml/Platewise/Profile/images/") + name + QStringLiteral(".svg");
    if (!QFile::exists(path)) {
        return {};
    }
    return QUrl(QStringLiteral("qrc") + path);
}
