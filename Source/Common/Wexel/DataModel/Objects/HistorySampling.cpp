/*
 * Drives periodic sampling of a history that the derived class supplies. A timer command calls
 * Tick, which passes the time stamp to Sample and announces a change if a sample was taken.
 * SetRefreshTime has to come before SetDuration, because the period starts at 0 and the capacity
 * is divided by it.
 */
#include "Wexel/DataModel/Objects/HistorySampling.h"

#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/SweptHistory.h"

namespace Wexel::DataModel::Objects {

CHistorySampling::CHistorySampling(System::ITimerProvider *timerProvider) : m_timerProvider(timerProvider) {}

CHistorySampling::~CHistorySampling() {
    // Derived destructors must have stopped the timer already, since Tick calls Sample, which is
    // pure virtual here.
    StopSampling();
}

void CHistorySampling::StopSampling() {
    if (m_samplingCommand)
        m_timerProvider->RemoveTimer(m_samplingCommand, true);
    // Cleared so that a repeated call does nothing.
    m_samplingCommand = nullptr;
}

void CHistorySampling::SetRefreshTime(int milliseconds) {
    m_period = milliseconds < 1 ? 1 : milliseconds;
    // The old command goes first, otherwise two timers would sample the same history.
    StopSampling();
    m_samplingCommand = new Core::TCommand<CHistorySampling>(this, &CHistorySampling::Tick);
    m_timerProvider->AddTimer(milliseconds, m_samplingCommand);
    ResizeHistory();
}

void CHistorySampling::SetDuration(int milliseconds) {
    GetHistory().SetDuration(milliseconds * 0.001);
    ResizeHistory();
    // For 2000 milliseconds the axis starts at -2 seconds. The history already has its new
    // capacity at this point.
    OnDurationSet(CParamInfo(2, milliseconds * -0.001, 0, 0, "time", "s", ""));
}

int CHistorySampling::GetDuration() const {
    return static_cast<int>(GetHistory().GetDuration() * 1000);
}

void CHistorySampling::ResizeHistory() {
    const int span = static_cast<int>(GetHistory().GetDuration() * 1000);
    // A 2000 millisecond span with a period of 50 gives room for 40 samples.
    const int count = static_cast<int>(span / m_period);
    SetCapacity(count > 0 ? static_cast<std::uint32_t>(count) : 0u);
}

double CHistorySampling::GetTimeStamp() const {
    return m_watch.GetElapsedMilliseconds() * 0.001;
}

void CHistorySampling::Tick() {
    if (!m_running || !Sample(GetTimeStamp()))
        return;
    m_valueChanged.Notify();
}

} // namespace Wexel::DataModel::Objects
