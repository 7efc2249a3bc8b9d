#pragma once

#include <QObject>

#include <functional>

// What voice input must be allowed and set up before it records: speech-recognition authorisation, microphone
// permission and a recording audio session. Each answer arrives later, on context's thread, and never after
// context is gone.
class VoicePermissions
{
public:
    virtual ~VoicePermissions() = default;

    virtual void requestSpeechAuthorization(QObject* context, std::function<void(bool granted)> answer) = 0;
    virtual void requestRecordPermission(QObject* context, std::function<void(bool granted)> answer) = 0;
    // Sets up and activates the recording session; false when that failed.
    virtual bool activateRecordSession() = 0;
};

// A Linux desktop asks no one: both permissions are granted and there is no session to set up.
class LinuxVoicePermissions final : public VoicePermissions
{
public:
    void requestSpeechAuthorization(QObject* context, std::function<void(bool)> answer) override;
    void requestRecordPermission(QObject* context, std::function<void(bool)> answer) override;
    bool activateRecordSession() override { return true; }
};
