/*
 * Runs one opening of the sheet. open() resets the state, then save() or remove() does the local
 * checks and hands over to send(), which awaits the profile view model and ends in closeRequested
 * or an error text. m_busy is held for the whole request and makes save() and remove() return at
 * once, so they never start a second change meanwhile.
 */
#include "WeightEntryModel.h"

#include "Console.h"
#include "UserInfoBinding.h"
#include "UserInfoViewModel.h"
#include "WeightInput.h"
#include "WeightServices.h"
#include "WeightText.h"

WeightEntryModel::WeightEntryModel(QObject* parent) : QObject(parent) {}

void WeightEntryModel::setUserInfo(UserInfoViewModel* userInfo)
{
    if (!rebindUserInfo(m_userInfo, userInfo, this)) {
        return;
    }
    // The label is computed from the profile on each read and not stored, so a change inside the
    // profile has to be signalled as well as a swap of the view model.
    if (m_userInfo) {
        connect(m_userInfo, &UserInfoViewModel::userInfoChanged, this, &WeightEntryModel::unitLabelChanged);
    }
    Q_EMIT userInfoChanged();
    Q_EMIT unitLabelChanged();
}

void WeightEntryModel::setServices(WeightServices* services)
{
    if (m_services == services) {
        return;
    }
    m_services = services;
    Q_EMIT servicesChanged();
}

void WeightEntryModel::setDate(const QDateTime& date)
{
    if (m_date == date) {
        return;
    }
    m_date = date;
    Q_EMIT dateChanged();
}

QString WeightEntryModel::entryIdText() const
{
    return m_entryId.isNull() ? QString() : m_entryId.toString(QUuid::WithoutBraces);
}

void WeightEntryModel::setEntryId(const QString& id)
{
    // Text that is no UUID gives a null id, and the entry then counts as a new one.
    const QUuid uuid(id);
    if (m_entryId == uuid) {
        return;
    }
    m_entryId = uuid;
    Q_EMIT entryIdChanged();
}

void WeightEntryModel::setInput(const QString& input)
{
    if (m_input == input) {
        return;
    }
    m_input = input;
    Q_EMIT inputChanged();
    // Only a changed text gets this far; open() clears the error itself because the field may
    // already be empty.
    setErrorText({});
}

void WeightEntryModel::setSelectedDate(const QDateTime& date)
{
    if (m_selectedDate == date) {
        return;
    }
    m_selectedDate = date;
    Q_EMIT dateChanged();
}

QString WeightEntryModel::dateText() const
{
    const QDateTime date = effectiveDate();
    return date.isValid() ? WeightText::longDate(date.toLocalTime().date()) : QString();
}

QString WeightEntryModel::unitLabel() const
{
    return m_userInfo ? WeightText::unitLabel(m_userInfo->userInfo()) : WeightText::unitLabel(std::nullopt);
}

void WeightEntryModel::open(const QDateTime& date, const QString& entryId)
{
    setDate(date);
    setEntryId(entryId);
    setSelectedDate({});
    setInput({});
    setErrorText({});
}

void WeightEntryModel::save()
{
    if (m_busy) {
        return;
    }
    const std::optional<double> weight = WeightInput::read(m_input);
    // read() accepts no sign, so the comparison is there for zero, such as "0" or "0.0".
    if (!weight || *weight <= 0) {
        if (m_services) {
            m_services->console().print(QStringLiteral("Invalid weight input"));
        }
        setErrorText(tr("Enter a weight above 0."));
        return;
    }
    send(false, *weight);
}

void WeightEntryModel::remove()
{
    if (m_busy) {
        return;
    }
    if (m_entryId.isNull()) {
        Q_EMIT closeRequested();
        return;
    }
    send(true, 0);
}

QCoro::Task<> WeightEntryModel::send(bool deleting, double weight)
{
    if (!m_userInfo) {
        co_return;
    }
    // The model can be destroyed while the request is awaited. This pointer lives in the coroutine
    // and turns null then, so it must be checked after co_await before any member is touched.
    const QPointer<WeightEntryModel> self(this);
    setBusy(true);
    setErrorText({});
    bool done = false;
    if (deleting) {
        done = co_await m_userInfo->removeWeight(effectiveDate(), m_entryId);
    } else {
        done = co_await m_userInfo->saveWeight(effectiveDate(), m_entryId, weight);
    }
    if (!self) {
        co_return;
    }
    // Busy ends first, so a handler of closeRequested finds the model ready for another opening.
    setBusy(false);
    if (done) {
        Q_EMIT closeRequested();
    } else {
        setErrorText(deleting ? tr("The entry could not be deleted. Please try again.")
                              : tr("Your weight could not be saved. Please try again."));
    }
}

void WeightEntryModel::setBusy(bool busy)
{
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    Q_EMIT busyChanged();
}

void WeightEntryModel::setErrorText(const QString& text)
{
    if (m_errorText == text) {
        return;
    }
    m_errorText = text;
    Q_EMIT errorTextChanged();
}
