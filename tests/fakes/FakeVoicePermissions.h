#pragma once

#include "VoicePermissions.h"

#include <QMetaObject>
#include <QPointer>

// Permissions for tests: each answer is the one the test set, given on the next turn of the event loop; the
// requests are counted.
class FakeVoicePermissions final : public VoicePermissions
{
public:
    void requestSpeechAuthorization(QObject* context, std::function<void(bool)> answer) override
    {
        ++speechRequests;
        answerLater(context, std::move(answer), speechGranted);
    }
    void requestRecordPermission(QObject* context, std::function<void(bool)> answer) override
    {
        ++recordRequests;
        answerLater(context, std::move(answer), recordGranted);
    }
    bool activateRecordSession() override
    {
        ++sessionActivations;
        return sessionWorks;
    }

    bool speechGranted = true;
    bool recordGranted = true;
    bool sessionWorks = true;
    int speechRequests = 0;
    int recordRequests = 0;
    int sessionActivations = 0;

private:
    static void answerLater(QObject* context, std::function<void(bool)> answer, bool granted)
    {
        QMetaObject::invokeMethod(
            context, [answer = std::move(answer), granted] { answer(granted); }, Qt::QueuedConnection);
    }
};
