/*
 * Decides whether a gated rating prompt may appear, from stored values plus one in-memory flag for
 * this run. isEligible only reads; recordPromptShown, incrementDismissCount and markConverted
 * change what its next call sees. Stored values are read again on each check, and the first rule
 * that refuses supplies the reason.
 */
#include "VTRRatingStore.h"

#include "KeyValueStore.h"

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

VTRRatingStore::VTRRatingStore(KeyValueStore& defaults) : m_defaults(defaults) {}

bool VTRRatingStore::isEligible(const QDateTime& now, std::optional<QString>* reason) const
{
    const auto refuse = [reason](QString text) {
        if (reason) {
            *reason = std::move(text);
        }
        return false;
    };
    if (hasConverted()) {
        return refuse(QStringLiteral("FR-01: user already converted"));
    }
    if (m_shownThisSession) {
        return refuse(QStringLiteral("FR-02: already shown this session"));
    }
    // Counts 0 to 2 pass with a cap of 3; a count of 3 refuses with "(3/3)".
    const qint64 prompts = promptCount();
    if (prompts >= lifetimeCap) {
        return refuse(QStringLiteral("FR-05: lifetime cap reached (%1/%2)").arg(prompts).arg(lifetimeCap));
    }
    // Without a valid stored date there is no cooldown to wait for.
    if (const std::optional<QDateTime> last = lastPromptDate()) {
        const qint64 dismissals = dismissCount();
        // One dismissal after a prompt on 1 March at 12:00 UTC blocks until 8 March 12:00; a
        // second dismissal moves the end to 31 March 12:00. The end instant itself is already
        // eligible, because the comparison below is strict.
        const bool shortPause = dismissals < dismissalsBeforeLongPause;
        const QDateTime cooldownEnd = last->addSecs(shortPause ? shortPauseSeconds : longPauseSeconds);
        if (now < cooldownEnd) {
            return refuse(
                QStringLiteral("%1: cooldown active \u2014 eligible after %2")
                    .arg(shortPause ? QStringLiteral("FR-03") : QStringLiteral("FR-04"), dateDescription(cooldownEnd)));
        }
    }
    // Clears a reason left from an earlier refusal when the caller reuses its variable.
    if (reason) {
        reason->reset();
    }
    return true;
}

void VTRRatingStore::recordPromptShown(const QDateTime& now)
{
    m_defaults.setValue(key(promptCountKey), promptCount() + 1);
    setLastPromptDate(now);
    m_shownThisSession = true;
}

bool VTRRatingStore::hasConverted() const
{
    const QVariant value = m_defaults.value(key(hasConvertedKey));
    // The type check comes first because toBool() would also convert numbers and texts: a stored 1
    // reads as false here.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

void VTRRatingStore::markConverted()
{
    m_defaults.setValue(key(hasConvertedKey), true);
}

qint64 VTRRatingStore::integer(const char* name) const
{
    bool ok = false;
    const qint64 value = m_defaults.value(key(name)).toLongLong(&ok);
    // A value that does not convert counts as 0, while a numeric text such as "2" gives 2.
    return ok ? value : 0;
}

qint64 VTRRatingStore::promptCount() const
{
    return integer(promptCountKey);
}

qint64 VTRRatingStore::dismissCount() const
{
    return integer(dismissCountKey);
}

void VTRRatingStore::incrementDismissCount()
{
    m_defaults.setValue(key(dismissCountKey), dismissCount() + 1);
}

std::optional<QDateTime> VTRRatingStore::lastPromptDate() const
{
    const QVariant value = m_defaults.value(key(lastPromptDateKey));
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid()) {
        return std::nullopt;
    }
    return value.toDateTime();
}

void VTRRatingStore::setLastPromptDate(const std::optional<QDateTime>& date)
{
    if (date) {
        m_defaults.setValue(key(lastPromptDateKey), *date);
    } else {
        m_defaults.remove(key(lastPromptDateKey));
    }
}

bool VTRRatingStore::hasShownPostOnboarding() const
{
    const QVariant value = m_defaults.value(key(hasShownPostOnboardingKey));
    return value.typeId() == QMetaType::Bool && value.toBool();
}

void VTRRatingStore::markShownPostOnboarding()
{
    m_defaults.setValue(key(hasShownPostOnboardingKey), true);
}

QString VTRRatingStore::dateDescription(const QDateTime& date)
{
    // The suffix is fixed text, so the conversion to UTC must come first: 14:00 at +02:00 becomes
    // "12:00:00 +0000".
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}
