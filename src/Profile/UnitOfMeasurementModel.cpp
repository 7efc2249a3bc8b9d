/*
 * Holds the state behind a choice between imperial and metric units and runs the switch of the
 * profile. Each setter compares before it stores and emits, so writing back a value already held
 * causes no further signal. saveUnit() raises the loading flag and starts runSwitch(), a coroutine
 * that resumes when the conversion has ended and lowers the flag, which lets the next save
 * through.
 */
#include "UnitOfMeasurementModel.h"

#include "UnitConversion.h"

UnitOfMeasurementModel::UnitOfMeasurementModel(QObject* parent) : QObject(parent) {}

void UnitOfMeasurementModel::setUserInfo(UserInfoViewModel* userInfo)
{
    if (m_userInfo == userInfo) {
        return;
    }
    m_userInfo = userInfo;
    Q_EMIT userInfoChanged();
}

void UnitOfMeasurementModel::setPresented(bool presented)
{
    if (m_presented == presented) {
        return;
    }
    m_presented = presented;
    Q_EMIT presentedChanged();
}

void UnitOfMeasurementModel::setSelectedUnitIndex(int index)
{
    // The range is checked before the cast: with Imperial 0 and Metric 1, an index of -1 or 2 is
    // ignored, so m_selectedUnit always holds a declared unit.
    if (index < int(Unit::Imperial) || index > int(Unit::Metric) || index == int(m_selectedUnit)) {
        return;
    }
    m_selectedUnit = Unit(index);
    Q_EMIT selectedUnitChanged();
}

void UnitOfMeasurementModel::setShowConversionError(bool show)
{
    if (m_showConversionError == show) {
        return;
    }
    m_showConversionError = show;
    Q_EMIT showConversionErrorChanged();
}

void UnitOfMeasurementModel::setLoading(bool loading)
{
    if (m_isLoading == loading) {
        return;
    }
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

QStringList UnitOfMeasurementModel::unitTitles()
{
    return {title(Unit::Imperial), title(Unit::Metric)};
}

QString UnitOfMeasurementModel::title(Unit unit)
{
    return unit == Unit::Metric ? QStringLiteral("Metric (kg, cm)") : QStringLiteral("Imperial (lbs, ft)");
}

std::optional<UnitOfMeasurementModel::Unit> UnitOfMeasurementModel::unitFromTitle(const QString& text)
{
    for (const Unit unit : {Unit::Imperial, Unit::Metric}) {
        if (text == title(unit)) {
            return unit;
        }
    }
    return std::nullopt;
}

QString UnitOfMeasurementModel::target(Unit unit)
{
    return unit == Unit::Metric ? QStringLiteral("metric") : QStringLiteral("imperial");
}

QString UnitOfMeasurementModel::errorTitle()
{
    return tr("Couldn't update units");
}

QString UnitOfMeasurementModel::errorMessage()
{
    return tr("Your measurements couldn't be converted. Check your connection and try again.");
}

void UnitOfMeasurementModel::loadCurrentUnit()
{
    const std::optional<UserInfo> none;
    const QString unit = UnitConversion::currentUnit(m_userInfo ? m_userInfo->userInfo() : none);
    // Only the exact text "metric" selects Metric; whatever else currentUnit() returns falls back
    // to Imperial.
    setSelectedUnitIndex(int(unit == QStringLiteral("metric") ? Unit::Metric : Unit::Imperial));
}

void UnitOfMeasurementModel::saveUnit()
{
    // runSwitch() uses the view model without a null check of its own, so this test has to come
    // first.
    if (m_isLoading || !m_userInfo) {
        return;
    }
    setLoading(true);
    // The unit is passed by value, so turning the wheel during the wait does not alter the unit
    // being converted.
    runSwitch(m_selectedUnit);
}

QCoro::Task<> UnitOfMeasurementModel::runSwitch(Unit unit)
{
    const QPointer<UnitOfMeasurementModel> self(this);
    // Either object may be destroyed during the wait. The guarded copies turn null then, and the
    // local one can be read even when this model and its members are gone.
    const QPointer<UserInfoViewModel> userInfo = m_userInfo;
    const bool switched = co_await userInfo->convertUnit(target(unit));
    if (!self) {
        // The screen went away with the sheet: the person still hears of a failure.
        if (!switched && userInfo) {
            Q_EMIT userInfo->failureReported(errorMessage());
        }
        co_return;
    }
    setLoading(false);
    if (switched) {
        setPresented(false);
        co_return;
    }
    if (m_presented) {
        setShowConversionError(true);
    } else if (userInfo) {
        Q_EMIT userInfo->failureReported(errorMessage());
    }
}
