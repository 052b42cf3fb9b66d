/*
 * Turns a widget's gestures into calls on the bound parameter. SetNormalizedPosition keeps no
 * position itself: it sets the parameter, whose change event makes the base viewer update the
 * shown position. Fine mode works by swapping the positions count held in the viewer
 * configuration, so the count and the ratio have to change together.
 */
#include "Wexel/DataModel/Controls/ParamControl.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Wexel::DataModel::Controls {

CParamControl::CParamControl(Objects::ICaptureParam &param) : CBaseParamViewer(param), m_controlled(&param) {}

void CParamControl::Connect(Objects::ICaptureParam &param) {
    // Set before the viewer moves, because that can notify position listeners, which may ask for
    // the controlled object.
    m_controlled = &param;
    ConnectParamViewer(param);
}

void CParamControl::Capture() {
    if (GetOwnCaptureState().IsCaptured())
        return;
    GetOwnCaptureState().Capture();
    m_controlled->Capture();
}

void CParamControl::Release() {
    if (!GetOwnCaptureState().IsCaptured())
        return;
    GetOwnCaptureState().Release();
    m_controlled->Release();
}

void CParamControl::SetNormalizedPosition(double position) {
    if (!IsEnabled())
        return;
    // NaN needs its own test: it compares false with everything, so min and max would pass it on.
    position = std::isnan(position) ? 1.0 : std::max(std::min(position, 1.0), 0.0);
    m_controlled->SetValue(PositionToValue(position));
}

void CParamControl::ResetToDefault() {
    if (IsEnabled())
        m_controlled->SetValue(m_controlled->GetInfo().GetDefault());
}

void CParamControl::SetFineMode(bool on) {
    if (on == m_fineMode)
        return;
    m_fineMode = on;
    const int count = GetPositionsCount();
    if (count == -1)
        return;
    // With 11 positions and a ratio of 10 the fine count is 101, so each coarse position is also a
    // fine one.
    if (on) {
        // A type with a natural count (booleans, integers) refuses more positions, and so does a
        // count beyond the integers (a skin's "positions_count" times "fine_ratio").
        const int64_t fine = int64_t(m_fineRatio) * (count - 1) + 1;
        if (fine <= std::numeric_limits<int>::max())
            SetPositionsCount(static_cast<int>(fine));
        // Reading the count back shows a refusal: a boolean asked for 11 positions stays at 2.
        if (GetPositionsCount() != fine) {
            SetPositionsCount(count);
            m_fineMode = false;
        }
    } else {
        // Undoes the multiplication, 101 back to 11, without sending the change event.
        ApplyPositionsCount((count - 1) / m_fineRatio + 1);
    }
}

void CParamControl::SetFineRatio(int ratio) {
    ratio = std::max(ratio, 1);
    if (ratio == m_fineRatio)
        return;
    if (m_fineMode) {
        // Fine mode is left under the old ratio, since only that one divides the count back
        // correctly: 101 returns to 11, then a ratio of 4 makes it 41.
        SetFineMode(false);
        m_fineRatio = ratio;
        SetFineMode(true);
    } else {
        m_fineRatio = ratio;
    }
}

} // namespace Wexel::DataModel::Controls
