/*
 * Gathers a curve's successive shapes in a swept history that itself serves as the surface. Sample
 * adds one entry per call, while the curve's record flows through RefreshInfo into the y and z
 * axes and the history's default; the time axis arrives separately through OnDurationSet.
 */
#include "Wexel/DataModel/Objects/CaptureSurfaceFromCurveOverTime.h"

#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

namespace Wexel::DataModel::Objects {

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(const IConstCaptureCurve *curve,
                                                                   System::ITimerProvider *timerProvider)
    : CHistorySampling(timerProvider) {
    Connect(curve);
    SetRefreshTime(100);
    // At one sample every 100 ms, 10000 ms spans 100 periods.
    SetDuration(10000);
    StartClock();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime() {
    Disconnect();
    StopSampling();
}

void CCaptureSurfaceFromCurveOverTime::Connect(const IConstCaptureCurve *curve) {
    // Takes the listener off the old curve's record and sets the default to 0; that 0 stays for a
    // null curve, otherwise RefreshInfo replaces it.
    Disconnect();
    m_curve = curve;
    if (!curve)
        return;
    RefreshInfo();
    curve->GetInfo().GetInfoChangedEvent().AddListener(m_infoCommand);
}

void CCaptureSurfaceFromCurveOverTime::Disconnect() {
    if (m_curve)
        m_curve->GetInfo().GetInfoChangedEvent().RemoveListener(m_infoCommand);
    m_curve = nullptr;
    m_history.SetDefaultFunction(Math::CConstantFunction(0.0));
    GetValueChangedEvent().Notify();
}

void CCaptureSurfaceFromCurveOverTime::RefreshInfo() {
    if (!m_curve)
        return;
    const IConstCurveInfo &info = m_curve->GetInfo();
    m_history.SetDefaultFunction(Math::CConstantFunction(info.GetYInfo().GetDefault()));
    // The axes shift by one place because time takes x: a curve whose y runs from 0 to 1 gives a
    // surface whose z does.
    m_info.SetYInfo(info.GetXInfo());
    m_info.SetZInfo(info.GetYInfo());
}

bool CCaptureSurfaceFromCurveOverTime::Sample(double timeStamp) {
    if (!m_curve)
        return false;
    m_history.AddCurve(timeStamp, m_curve->GetValue());
    return true;
}

void CCaptureSurfaceFromCurveOverTime::OnDurationSet(const CParamInfo &timeAxis) {
    m_info.SetXInfo(timeAxis);
    GetValueChangedEvent().Notify();
}

} // namespace Wexel::DataModel::Objects
