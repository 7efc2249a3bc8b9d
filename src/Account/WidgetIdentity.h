#pragma once

#include <QString>

#include <optional>

class KeyValueStore;

// The signed-in person's identity as the home-screen widgets read it from the app-group store: the login subject
// whose data the store holds, the backend's user uuid and the e-mail. The store may be missing (it can fail to
// open); every operation then does nothing. The uuid is handed out only for the subject it was written for, so one
// person's uuid never addresses another person's data.
class WidgetIdentity
{
public:
    static constexpr QLatin1StringView kLoginSubjectKey{"login_subject_id"};
    static constexpr QLatin1StringView kUserUuidKey{"user_uuid"};
    static constexpr QLatin1StringView kEmailKey{"email"};

    explicit WidgetIdentity(KeyValueStore* store) : m_store(store) {}

    bool isAvailable() const { return m_store != nullptr; }

    // The stored uuid when the store holds data of this subject and the uuid is non-empty text.
    std::optional<QString> userUuid(const QString& loginSubject) const;

    // Before a profile fetch: drops the uuid and e-mail left by another subject, then claims the store for this one.
    // False when the store is missing.
    bool claim(const QString& loginSubject);

    // After a successful profile fetch: all three values. False when the store is missing.
    bool write(const QString& loginSubject, const QString& userUuid, const QString& email);

    // At sign-out and account deletion: removes all three values.
    void clear();

private:
    KeyValueStore* m_store;
};
