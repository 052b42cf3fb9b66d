/*
 * Records a parameter's values in a swept history that itself serves as the curve. Sample adds the
 * current value under the given time stamp, and RefreshInfo passes the parameter's record to the y
 * axis and its default to the history, on connecting and again when the record changes.
 */
#include "Wexel/DataModel/Objects/CurveFromParamOverTime.h"

namespace Wexel::DataModel::Objects {

CCurveFromParamOverTime::CCurveFromParamOverTime(const IConstCaptureParam *param, System::ITimerProvider *timerProvider)
    : CHistorySampling(timerProvider) {
    Connect(param);
    SetRefreshTime(50);
    // At one sample every 50 ms, 10000 ms spans 200 periods.
    SetDuration(10000);
    StartClock();
}

CCurveFromParamOverTime::~CCurveFromParamOverTime() {
    Disconnect();
    StopSampling();
}

void CCurveFromParamOverTime::Connect(const IConstCaptureParam *param) {
    Disconnect();
    m_param = param;
    if (!param)
        return;
    RefreshInfo();
    param->GetInfo().GetInfoChangedEvent().AddListener(m_infoCommand);
}

void CCurveFromParamOverTime::Disconnect() {
    if (m_param)
        m_param->GetInfo().GetInfoChangedEvent().RemoveListener(m_infoCommand);
    m_param = nullptr;
    m_history.SetDefaultValue(0.0);
}

void CCurveFromParamOverTime::RefreshInfo() {
    if (!m_param)
        return;
    m_info.SetYInfo(m_param->GetInfo());
    m_history.SetDefaultValue(m_param->GetInfo().GetDefault());
}

bool CCurveFromParamOverTime::Sample(double timeStamp) {
    // Without a parameter nothing is added, and false tells the caller so.
    if (!m_param)
        return false;
    m_history.AddValue(timeStamp, m_param->GetValue());
    return true;
}

} // namespace Wexel::DataModel::Objects
