/*
 * Splits the work between two sides that meet in a pair of flags. The source's listeners write
 * m_valueDirty and m_sourceCaptured; Tick and Update compare the source with m_captured and
 * m_value, the state the proxy shows, and turn differences into events. The writable proxy does
 * not wait for a tick: its methods change the shown state themselves, call the source and notify
 * on the caller's thread. Listeners and timer are registered in the constructor and removed in the
 * destructor.
 */
#include "Wexel/DataModel/Objects/CaptureParamTimerProxy.h"

#include "Wexel/Core/System/Sync/AutoLock.h"

namespace Wexel::DataModel::Objects {

namespace {

// A NaN on either side is no difference.
bool ProxiedValueDiffers(double a, double b) {
    return a < b || a > b;
}

} // namespace

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(IConstCaptureParam *source,
                                                           System::ITimerProvider *timerProvider)
    : m_value(source->GetValue()), m_source(source), m_timerProvider(timerProvider),
      m_valueChangedCommand(this, &CConstCaptureParamTimerProxy::OnSourceValueChanged),
      m_capturedCommand(this, &CConstCaptureParamTimerProxy::OnSourceCaptured),
      m_releasedCommand(this, &CConstCaptureParamTimerProxy::OnSourceReleased) {
    m_source->GetCaptureEvent().AddListener(m_capturedCommand);
    m_source->GetReleaseEvent().AddListener(m_releasedCommand);
    m_source->GetValueChangedEventProvider().AddListener(m_valueChangedCommand);
    AddTick();
    // Both flags start from the source's present state, so a gesture already under way fires no
    // capture event here, only the release event when it ends.
    m_captured = m_source->IsCaptured();
    m_sourceCaptured = m_captured;
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy() {
    m_source->GetCaptureEvent().RemoveListener(m_capturedCommand);
    m_source->GetReleaseEvent().RemoveListener(m_releasedCommand);
    m_source->GetValueChangedEventProvider().RemoveListener(m_valueChangedCommand);
    m_timerProvider->RemoveTimer(m_tickCommand, true);
}

void CConstCaptureParamTimerProxy::AddTick() {
    m_tickCommand = new Core::TCommand<CConstCaptureParamTimerProxy>(this, &CConstCaptureParamTimerProxy::Tick);
    m_timerProvider->AddTimer(m_refreshTime, m_tickCommand);
}

void CConstCaptureParamTimerProxy::SetRefreshTime(int milliseconds) {
    // Has to come before AddTick, which overwrites m_tickCommand, the only handle by which the old
    // timer can be removed.
    m_timerProvider->RemoveTimer(m_tickCommand, true);
    m_refreshTime = milliseconds;
    AddTick();
}

void CConstCaptureParamTimerProxy::Tick() {
    if (!m_running)
        return;
    const bool wasCaptured = m_captured;
    m_captured = m_sourceCaptured;
    if (m_captured && !wasCaptured)
        m_captureEvent.Notify();
    // Runs between the two notifications, so the last value of a gesture reaches listeners before
    // its release does.
    Update();
    if (!m_captured && wasCaptured)
        m_releaseEvent.Notify();
}

void CConstCaptureParamTimerProxy::Update() {
    Core::CAutoLock lock(m_lock);
    if (!m_active || !(m_valueDirty || m_pollAlways))
        return;
    // Cleared before the read: a change reported after this line sets the flag again and is picked
    // up by the next tick, while clearing after the read could lose it.
    m_valueDirty = false;
    const double value = m_source->GetValue();
    const bool changed = ProxiedValueDiffers(value, m_value);
    m_value = value;
    // With polling off a report alone is enough: a source that went from 3 to 5 and back to 3
    // between ticks still fires the event once.
    if (changed || !m_pollAlways)
        m_valueChanged.Notify();
}

// Switches off only the value. Ticks still pass on capture and release, and m_valueDirty keeps a
// pending change until the proxy is active again.
void CConstCaptureParamTimerProxy::SetActive(bool active) {
    Core::CAutoLock lock(m_lock);
    m_active = active;
}

CCaptureParamTimerProxy::CCaptureParamTimerProxy(ICaptureParam *source, System::ITimerProvider *timerProvider)
    : CConstCaptureParamTimerProxy(source, timerProvider), m_writableSource(source) {}

CCaptureParamTimerProxy::~CCaptureParamTimerProxy() {
    if (m_holdsCapture)
        m_writableSource->Release();
}

void CCaptureParamTimerProxy::SetValue(double value) {
    const double old = m_value;
    const bool wasDirty = m_valueDirty;
    m_writableSource->SetValue(value);
    m_value = m_writableSource->GetValue();
    m_valueDirty = false;
    // The written number counts as well as the stored one: writing 2 to a source limited to 0..1
    // that holds 1 leaves m_value at 1, yet the event fires, so a listener showing 2 can return to
    // 1. A pending source report was wiped with the flag above, so wasDirty makes this event stand
    // for it too.
    if (ProxiedValueDiffers(value, old) || ProxiedValueDiffers(m_value, old) || wasDirty)
        m_valueChanged.Notify();
}

void CCaptureParamTimerProxy::Capture() {
    const bool wasCaptured = m_captured;
    // Set before the source is called, so that once the source's capture event sets
    // m_sourceCaptured, the next tick finds both flags equal and fires nothing more.
    m_captured = true;
    m_holdsCapture = true;
    m_writableSource->Capture();
    if (!wasCaptured)
        m_captureEvent.Notify();
}

void CCaptureParamTimerProxy::Release() {
    const bool wasCaptured = m_captured;
    m_captured = false;
    m_holdsCapture = false;
    m_writableSource->Release();
    if (wasCaptured)
        m_releaseEvent.Notify();
}

void CCaptureParamTimerProxy::SetActive(bool active) {
    if (!active && m_holdsCapture)
        Release();
    CConstCaptureParamTimerProxy::SetActive(active);
}

} // namespace Wexel::DataModel::Objects
