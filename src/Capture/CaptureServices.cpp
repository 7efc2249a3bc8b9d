/*
 * Hands out the app's shared services and fills in for missing devices: an empty factory yields
 * null, missing permissions are replaced by an object owned here, and an unset feature tracker is
 * skipped.
 */
#include "CaptureServices.h"

#include "AudioInput.h"
#include "CameraSource.h"
#include "VoicePermissions.h"

CaptureServices::CaptureServices(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_grantAll(std::make_unique<LinuxVoicePermissions>())
{}

CaptureServices::~CaptureServices() = default;

std::unique_ptr<CameraSource> CaptureServices::makeCamera() const
{
    return m_services.devices.makeCamera ? m_services.devices.makeCamera() : nullptr;
}

VoicePermissions& CaptureServices::permissions() const
{
    // The fallback belongs to this object, so the returned reference must not be kept beyond its
    // lifetime.
    return m_services.devices.permissions ? *m_services.devices.permissions : *m_grantAll;
}

std::unique_ptr<AudioInput> CaptureServices::makeAudioInput() const
{
    return m_services.devices.makeAudioInput ? m_services.devices.makeAudioInput() : nullptr;
}

void CaptureServices::featureUsed(const QString& featureName) const
{
    if (m_services.featureUsed) {
        m_services.featureUsed(featureName);
    }
}
