/*
 * Builds the resolved deep-link record, moving its by-value arguments into the members so that a
 * caller's temporaries are not copied.
 */
#include "VTRCoreConfiguration.h"

VTRDynamicLinkParams::VTRDynamicLinkParams(QString deeplink, std::optional<QString> passthrough, bool isDeferred,
                                           std::optional<QUrl> url, QVariantMap urlParameters)
    : m_deeplink(std::move(deeplink)), m_passthrough(std::move(passthrough)), m_isDeferred(isDeferred),
      m_url(std::move(url)), m_urlParameters(std::move(urlParameters))
{}
