/*
 * Edits a height as one whole number on a ruler, centimetres or total inches depending on the
 * profile's unit. The unit is fixed in takeStartValues(), and the readout and the saved height
 * both interpret the position by it.
 */
#include "ChangeHeightModel.h"

#include "HeightRulerState.h"

#include <algorithm>
#include <cmath>

int ChangeHeightModel::startingPosition(const std::optional<UserInfo>& profile, bool metric)
{
    // Summed and clamped in floating point, so that no stored figure can overflow on the way onto the ruler.
    double position = 0;
    if (metric) {
        position =
            profile && profile->height_centimeters ? double(*profile->height_centimeters) : double(kDefaultCentimeters);
    } else if (!profile || (!profile->height_feet && !profile->height_inches)) {
        position = kDefaultInches;
    } else {
        // One missing part counts as 0: 5 feet 6 inches gives 5 * 12 + 6 = 66, and 5 feet alone
        // gives 60.
        position = double(profile->height_feet.value_or(0)) * UnitConversion::kInchesPerFoot +
                   double(profile->height_inches.value_or(0));
    }
    return int(std::clamp(position, double(HeightRulerState::kFrom), double(HeightRulerState::kTo)));
}

UnitConversion::Height ChangeHeightModel::heightAt(int position, bool metric)
{
    if (metric) {
        return UnitConversion::heightFromCentimeters(position);
    }
    // Division and remainder undo the sum: 66 gives 5 feet and 6 inches.
    return UnitConversion::heightFromFeetAndInches(position / UnitConversion::kInchesPerFoot,
                                                   position % UnitConversion::kInchesPerFoot);
}

void ChangeHeightModel::takeStartValues()
{
    const std::optional<UserInfo>& info = profile();
    // The unit must be settled before the position, which is computed in it.
    m_metric = info && UnitConversion::isMetric(info->unit);
    m_startPosition = startingPosition(info, m_metric);
    m_currentPosition = m_startPosition;
    Q_EMIT startChanged();
    // Emitted even if the number is unchanged, because the readout also depends on the unit and is
    // refreshed by this signal. Assigning the field directly avoids a haptic impact on opening.
    Q_EMIT currentPositionChanged();
}

void ChangeHeightModel::setCurrentPosition(int position)
{
    if (position == m_currentPosition) {
        return;
    }
    m_currentPosition = position;
    Q_EMIT currentPositionChanged();
    impact(HapticImpact::Soft);
}

QString ChangeHeightModel::readout() const
{
    if (m_metric) {
        return QString::number(m_currentPosition);
    }
    return QStringLiteral("%1' %2\"")
        .arg(m_currentPosition / UnitConversion::kInchesPerFoot)
        .arg(m_currentPosition % UnitConversion::kInchesPerFoot);
}

void ChangeHeightModel::save()
{
    const UnitConversion::Height height = heightAt(m_currentPosition, m_metric);
    // Without a user info object nothing is sent, yet the screen still closes.
    if (userInfo()) {
        userInfo()->updateHeight(int(height.feet), int(height.inches), int(height.centimeters));
    }
    Q_EMIT closeRequested();
    impact(HapticImpact::Light);
}
