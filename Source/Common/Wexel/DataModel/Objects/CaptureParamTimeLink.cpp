/*
 * Begin fixes both end values once and Step writes the target between them, so a source that moves
 * during a glide does not bend it.
 */
#include "Wexel/DataModel/Objects/CaptureParamTimeLink.h"

namespace Wexel::DataModel::Objects {

CCaptureParamTimeLink::CCaptureParamTimeLink(System::ITimerProvider *timerProvider, const IConstCaptureParam *source,
                                             ICaptureParam *target)
    : TCaptureObjectTimeLink(timerProvider, source, target) {}

bool CCaptureParamTimeLink::Begin() {
    if (!m_source || !m_target)
        return false;
    m_start = m_target->GetValue();
    m_end = m_source->GetValue();
    return m_end != m_start;
}

bool CCaptureParamTimeLink::Step(double fraction) {
    if (!m_target)
        return true;
    if (m_target->GetValue() == m_end)
        return false;
    // Gliding from 2 to 10, a fraction of 0.25 writes 4.
    m_target->SetValue(m_start + (m_end - m_start) * fraction);
    return m_target->GetValue() != m_end;
}

} // namespace Wexel::DataModel::Objects
