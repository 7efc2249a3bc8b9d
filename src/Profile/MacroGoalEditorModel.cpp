/*
 * Turns a wheel position into a daily goal and saves it: `save()` starts a coroutine that waits
 * for the wheel to settle, posts the value, then patches the profile or reports the failure,
 * closes the sheet and refetches. The coroutines are static and take the editor as a QPointer,
 * with the key and value copied, so a save does not depend on the editor staying alive. The clock,
 * session and console are plain references and must outlive the save. `m_isLoading` admits one
 * save at a time, while `m_wheelShown` and `m_wheelRow` tell the waiting loop where the wheel
 * stands.
 */
#include "MacroGoalEditorModel.h"

#include "ApiSession.h"
#include "Clock.h"
#include "Console.h"
#include "Formatting.h"
#include "UserInfoViewModel.h"

#include <nlohmann/json.hpp>

#include <algorithm>

MacroGoalEditorModel::MacroGoalEditorModel(const Services& services, const QString& macroKey, int value,
                                           QObject* parent)
    : QObject(parent), m_services(services), m_macroKey(macroKey), m_value(value)
{}

QString MacroGoalEditorModel::heading() const
{
    return tr("Update ") + Formatting::macroDisplayName(m_macroKey);
}

int MacroGoalEditorModel::selectedRow() const
{
    // Row 0 is goal 1, so 2000 sits on row 1999; a goal of 0 is clamped to 1 and shows row 0.
    return std::clamp(m_value, kMinimum, kMaximum) - kMinimum;
}

void MacroGoalEditorModel::setValue(int value)
{
    if (m_value == value) {
        return;
    }
    m_value = value;
    Q_EMIT valueChanged();
}

void MacroGoalEditorModel::setLoading(bool loading)
{
    if (m_isLoading == loading) {
        return;
    }
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void MacroGoalEditorModel::wheelShown()
{
    // Clamping the goal itself, not just the row, keeps the two in step: a goal of 0 becomes 1 on
    // row 0.
    setValue(std::clamp(m_value, kMinimum, kMaximum));
    m_wheelRow = selectedRow();
    m_wheelShown = true;
}

void MacroGoalEditorModel::wheelGone()
{
    m_wheelShown = false;
}

void MacroGoalEditorModel::rowSelected(int row)
{
    // Valid rows run from 0 to 9998; a row such as -1 is dropped and leaves both goal and wheel as
    // they were.
    if (row < 0 || row > kMaximum - kMinimum) {
        return;
    }
    m_wheelRow = row;
    setValue(kMinimum + row);
}

void MacroGoalEditorModel::rowTurning(int row)
{
    if (row >= 0 && row <= kMaximum - kMinimum) {
        m_wheelRow = row;
    }
}

std::optional<int> MacroGoalEditorModel::wheelRow() const
{
    // `m_wheelRow` keeps its last row after the wheel has gone, so the flag decides whether it
    // still counts.
    return m_wheelShown ? std::optional<int>(m_wheelRow) : std::nullopt;
}

std::optional<QString> MacroGoalEditorModel::bodyKey(const QString& macroKey)
{
    if (macroKey == u"calorie" || macroKey == u"protein" || macroKey == u"carbs" || macroKey == u"fats") {
        return macroKey + QStringLiteral("_goal");
    }
    return std::nullopt;
}

void MacroGoalEditorModel::save()
{
    if (m_isLoading) {
        return;
    }
    // The flag must go up first. A QCoro task runs at once up to its first real wait, so a save
    // that fails early, say for an empty user id, can lower the flag before this call returns;
    // raising it afterwards would leave the editor loading.
    setLoading(true);
    runSave(QPointer<MacroGoalEditorModel>(this), m_services, m_macroKey, m_value);
}

// Every step after a wait re-checks what it needs: the sheet may have been dragged away (the editor is then kept
// until the end, see MacroGoalsModel) and the signed-in shell may have ended, taking the view model with it.
QCoro::Task<> MacroGoalEditorModel::runSave(QPointer<MacroGoalEditorModel> self, Services services, QString macroKey,
                                            int value)
{
    // `services.userInfo` is a reference and cannot tell that its object has gone, so the checks
    // after each wait use this pointer.
    const QPointer<UserInfoViewModel> userInfo(&services.userInfo);
    const int settled = co_await settledWheelValue(self, services.clock, value);
    if (!userInfo) {
        co_return;
    }
    const bool saved = co_await postFitnessGoal(services, macroKey, settled);
    if (!userInfo) {
        co_return;
    }
    // The patch shows the new goal without waiting for the refetch below to bring it.
    if (saved) {
        applyGoalLocally(*userInfo, macroKey, settled);
    } else {
        Q_EMIT userInfo->failureReported(tr("Your goal could not be saved. Please try again."));
    }
    if (self) {
        self->setLoading(false);
        Q_EMIT self->closeRequested();
    }
    // The grid shows what the backend holds after every attempt.
    userInfo->fetchUserInfo();
    // Handlers of the signals above may have destroyed the editor, hence the second test.
    if (self) {
        Q_EMIT self->finished();
    }
}

QCoro::Task<int> MacroGoalEditorModel::settledWheelValue(QPointer<MacroGoalEditorModel> self, Clock& clock,
                                                         int fallback)
{
    // With no wheel on screen there is nothing to wait for: the value passed to the save is used
    // at once.
    if (!self || !self->wheelRow()) {
        co_return fallback;
    }
    const QDateTime deadline = clock.now().addMSecs(kSettleDeadline.count());
    int last = *self->wheelRow();
    QDateTime lastChange = clock.now();
    for (;;) {
        const QDateTime now = clock.now();
        if (now >= deadline) {
            break;
        }
        // A wheel that went away stays on the row it showed last.
        const int current = self && self->wheelRow() ? *self->wheelRow() : last;
        // Both conditions are needed: a row that moved since the last poll starts the 300 ms
        // again, however long the earlier row had rested. If row 149 is first seen at 100 ms and
        // stays, the loop ends at the first poll from 400 ms on and the goal is 150.
        if (current == last && lastChange.msecsTo(now) >= kSettleTime.count()) {
            break;
        }
        if (current != last) {
            last = current;
            lastChange = now;
        }
        co_await clock.sleep(kSettlePoll);
    }
    const int settled = kMinimum + last;
    // Writing the settled goal back makes the editor, and whoever listens to `valueChanged`, agree
    // with the number about to be posted.
    if (self) {
        self->setValue(settled);
    }
    co_return settled;
}

QCoro::Task<bool> MacroGoalEditorModel::postFitnessGoal(Services services, QString macroKey, int value)
{
    Console& console = services.console;
    ApiSession& api = services.api;
    // Every missing prerequisite ends in false before anything is sent, and the caller reports it
    // like a refused request.
    const std::optional<SignedInIdentity> identity = api.identity();
    if (!identity || identity->userId.isEmpty()) {
        console.print(QStringLiteral("User ID not found in Keychain"));
        co_return false;
    }
    const QString uuid = services.userInfo.currentUserUUID();
    if (uuid.isEmpty()) {
        console.print(QStringLiteral("Posting fitness goal failed: no user_uuid"));
        co_return false;
    }
    const std::optional<QUrl> url = api.endpoint({ApiSession::missingKeySchemeLine(), ApiSession::invalidUrlLine()},
                                                 QStringLiteral("/user/update_fitness_goal"));
    if (!url) {
        co_return false;
    }
    const std::optional<QString> key = bodyKey(macroKey);
    if (!key) {
        console.print(QStringLiteral("Invalid macro selected ") + macroKey);
        co_return false;
    }
    // For "carbs" and 150 the body holds "user_uuid" and "carbs_goal": 150; the other goals are
    // not mentioned.
    nlohmann::json body = {{"user_uuid", uuid.toStdString()}, {key->toStdString(), value}};
    const ApiReply reply = co_await api.send("POST", *url, std::move(body), kRequestTimeout);
    if (!reply.isHttp()) {
        // No HTTP reply at all (refused, timed out, cut off) is a failure like any refused status.
        console.print(QStringLiteral("Posting fitness goal failed: ") + reply.errorText);
        co_return false;
    }
    // Replies without HTTP have already left above, so the status can be dereferenced here.
    if (!reply.succeeded(SuccessRule::Exactly200)) {
        console.print(QStringLiteral("Posting fitness goal failed: Server returned status code ") +
                      QString::number(*reply.status));
        co_return false;
    }
    console.print(QStringLiteral("Fitness goal posted successfully"));
    co_return true;
}

void MacroGoalEditorModel::applyGoalLocally(UserInfoViewModel& userInfo, const QString& macroKey, int value)
{
    // Edits a copy and publishes it through `setUserInfo`, so the change goes out as one update.
    // With no profile, or with an unknown key, nothing is published.
    std::optional<UserInfo> info = userInfo.userInfo();
    if (!info) {
        return;
    }
    if (macroKey == u"calorie") {
        info->calorie_goal = value;
    } else if (macroKey == u"protein") {
        info->protein_goal = value;
    } else if (macroKey == u"carbs") {
        info->carbs_goal = value;
    } else if (macroKey == u"fats") {
        info->fats_goal = value;
    } else {
        return;
    }
    userInfo.setUserInfo(info);
}
