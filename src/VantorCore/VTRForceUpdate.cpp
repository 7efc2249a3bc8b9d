/*
 * Decides whether the installed version is too old and, if so, holds the user at an alert that
 * leads to the store. check() asks a VTRForceUpdateModel for a store link; getting one starts a
 * cycle in which presentAlert() shows the alert, its callback may call openStore(), and
 * showAgainOnActivation() waits to present it again. m_alertShown and m_activationObserver record
 * where the cycle stands. The link is captured by value at each step, so a running cycle keeps its
 * first link and does not consult the configuration again.
 */
#include "VTRForceUpdate.h"

#include "AppBundle.h"
#include "AppLifecycle.h"
#include "Clock.h"
#include "Presenter.h"
#include "UrlOpener.h"
#include "VTRRating.h"
#include "VTRServerConfiguration.h"

#include <QStringList>

#include <vector>

namespace {

// A dropped piece leaves no gap, so the pieces after it move left: "1.x.3" gives {1, 3}.
std::vector<qint64> numericPieces(const QString& version)
{
    std::vector<qint64> pieces;
    for (const QString& piece : version.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 number = piece.toLongLong(&ok, 10);
        // toLongLong takes surrounding blanks; a piece must be the number alone.
        if (ok && piece.trimmed() == piece) {
            pieces.push_back(number);
        }
    }
    return pieces;
}

} // namespace

VTRForceUpdateModel VTRForceUpdateModel::from(const VTRServerConfiguration& configuration)
{
    return VTRForceUpdateModel{configuration.storePage, configuration.forceUpdateDate, configuration.minimumAppVersion};
}

bool VTRForceUpdateModel::isUpdateRequired(const QDateTime& now, const QString& currentVersion) const
{
    // Without a minimum version or a date nothing is enforced. The date is inclusive: an update is
    // already required when `now` equals it.
    return minimunVersion && isVersion(currentVersion, *minimunVersion) && date && now >= *date;
}

std::optional<QString> VTRForceUpdateModel::requiredStoreURL(const QDateTime& now, const QString& currentVersion) const
{
    if (!urlStore || !isUpdateRequired(now, currentVersion)) {
        return std::nullopt;
    }
    return urlStore;
}

QString VTRForceUpdateModel::currentVersion(const AppBundle& bundle)
{
    // The fallback counts as lower than a minimum such as "1.0", so an app without a readable
    // version is asked to update.
    return bundle.infoString(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("0.0.0"));
}

bool VTRForceUpdateModel::isVersion(const QString& version, const QString& other)
{
    std::vector<qint64> a = numericPieces(version);
    std::vector<qint64> b = numericPieces(other);
    const size_t length = std::max(a.size(), b.size());
    a.resize(length, 0);
    b.resize(length, 0);
    // The first difference decides, by number and not by text: "1.9" is lower than "1.10" because
    // 9 < 10. "1.2" against "1.2.0" becomes {1, 2, 0} on both sides, finds no difference and is
    // not lower.
    for (size_t i = 0; i < length; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i];
        }
    }
    return false;
}

VTRForceUpdate::VTRForceUpdate(Services services) : m_services(services) {}

VTRForceUpdate::~VTRForceUpdate()
{
    QObject::disconnect(m_activationObserver);
}

void VTRForceUpdate::check(const VTRServerConfiguration* configuration)
{
    if (!configuration) {
        return;
    }
    // An alert already up, or one coming back at the next activation, is the one alert of the process.
    if (m_alertShown || m_activationObserver) {
        return;
    }
    const VTRForceUpdateModel model = VTRForceUpdateModel::from(*configuration);
    if (const std::optional<QString> link =
            model.requiredStoreURL(m_services.clock.now(), VTRForceUpdateModel::currentVersion(m_services.bundle))) {
        presentAlert(*link);
    }
}

void VTRForceUpdate::presentAlert(const QString& storeLink)
{
    // Set before showAlert() so that a callback run during that call can clear it; set afterwards,
    // the flag would stay true with no alert up.
    m_alertShown = true;
    m_services.presenter.showAlert(
        Presenter::Alert{QStringLiteral("Update Required"),
                         QStringLiteral("A new version is available. Please update the app to continue."),
                         {QStringLiteral("Update Now")}},
        [this, storeLink](int button) {
            m_alertShown = false;
            // -1: the alert could not be shown; it is tried again at the next activation without opening anything.
            if (button == 0) {
                openStore(storeLink);
            }
            showAgainOnActivation(storeLink);
        });
}

bool VTRForceUpdate::openStore(const QString& storeLink)
{
    // A refusal by canOpen() or a failed open() both fall through to the plain link below.
    if (const std::optional<QUrl> app = VTRRating::storeAppLink(storeLink, false);
        app && m_services.opener.canOpen(*app) && m_services.opener.open(*app)) {
        return true;
    }
    const std::optional<QUrl> link = VTRRating::openableStoreLink(storeLink);
    return link && m_services.opener.open(*link);
}

void VTRForceUpdate::showAgainOnActivation(const QString& storeLink)
{
    QObject::disconnect(m_activationObserver);
    m_activationObserver =
        QObject::connect(&m_services.lifecycle, &AppLifecycle::becameActive, &m_services.lifecycle, [this, storeLink] {
            if (!m_activationObserver) {
                return;
            }
            // The observer is dropped before presenting, which makes it fire once. If the alert
            // fails at once, its callback stores a new observer, and clearing the member after
            // presentAlert() would lose that one.
            QObject::disconnect(m_activationObserver);
            m_activationObserver = {};
            presentAlert(storeLink);
        });
}
