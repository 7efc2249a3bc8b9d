/*
 * Grants both voice permissions, but through the event loop, so the answer never runs inside the
 * request itself.
 */
#include "VoicePermissions.h"

#include <QMetaObject>

namespace {

void grantLater(QObject* context, std::function<void(bool)> answer)
{
    // With context as receiver, Qt drops the queued call if context is destroyed first.
    QMetaObject::invokeMethod(
        context, [answer = std::move(answer)] { answer(true); }, Qt::QueuedConnection);
}

} // namespace

void LinuxVoicePermissions::requestSpeechAuthorization(QObject* context, std::function<void(bool)> answer)
{
    grantLater(context, std::move(answer));
}

void LinuxVoicePermissions::requestRecordPermission(QObject* context, std::function<void(bool)> answer)
{
    grantLater(context, std::move(answer));
}
