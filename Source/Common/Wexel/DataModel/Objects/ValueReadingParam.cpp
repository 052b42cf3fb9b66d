/*
 * Joins the events of up to three sources into one set of value, capture and release events, and
 * follows one information record. Each slot listens to one source and remembers whether it is
 * captured; the slots together decide when the object as a whole becomes captured or released.
 * Follow and FollowInfo attach and detach, and the destructor detaches everything through them.
 */
#include "Wexel/DataModel/Objects/ValueReadingParam.h"

namespace Wexel::DataModel::Objects {

CValueReadingParam::CValueReadingParam() : m_info(2, 0, 0, 0, "", "", "") {
    // The slot handlers reach the shared events through this pointer, so it is set before any slot
    // can listen.
    for (CSlot &slot : m_slots)
        slot.owner = this;
}

CValueReadingParam::~CValueReadingParam() {
    // A null record returns before CopyInfo, so no virtual call is made during destruction.
    FollowInfo(nullptr);
    for (int slot = 0; slot < MaxSources; ++slot)
        Follow(slot, nullptr, nullptr);
}

bool CValueReadingParam::IsCaptured() const {
    for (const CSlot &slot : m_slots)
        if (slot.captured)
            return true;
    return false;
}

// The index is not checked and must lie from 0 to MaxSources - 1. Changing the source does not
// itself announce a value change.
void CValueReadingParam::Follow(int index, const Core::IValueChangedEventProvider *valueSource,
                                const Core::IConstCapture *capture) {
    CSlot &slot = m_slots[index];
    // The three event pointers are set and cleared together, so one of them tells for all.
    if (slot.valueEvent) {
        slot.valueEvent->RemoveListener(slot.onValueChanged);
        slot.captureEvent->RemoveListener(slot.onCaptured);
        slot.releaseEvent->RemoveListener(slot.onReleased);
        slot.valueEvent = slot.captureEvent = slot.releaseEvent = nullptr;
    }
    // The old source's release will never reach this slot again: end its capture here, so that
    // the object is not left captured by a source it no longer follows.
    if (slot.captured) {
        // Cleared before the question, so that IsCaptured reports the other slots only. With slots
        // 0 and 1 captured, detaching slot 0 is silent and detaching slot 1 then sends the
        // release.
        slot.captured = false;
        if (!IsCaptured())
            m_releaseEvent.Notify();
    }
    if (!valueSource || !capture)
        return;
    slot.valueEvent = &valueSource->GetValueChangedEventProvider();
    slot.captureEvent = &capture->GetCaptureEvent();
    slot.releaseEvent = &capture->GetReleaseEvent();
    slot.valueEvent->AddListener(slot.onValueChanged);
    slot.captureEvent->AddListener(slot.onCaptured);
    slot.releaseEvent->AddListener(slot.onReleased);
}

void CValueReadingParam::FollowInfo(const IConstObjectInfo *info) {
    if (m_followedInfo)
        m_followedInfo->GetInfoChangedEvent().RemoveListener(m_infoCommand);
    m_followedInfo = info;
    if (!info)
        return;
    CopyInfo();
    info->GetInfoChangedEvent().AddListener(m_infoCommand);
}

void CValueReadingParam::CSlot::OnValueChanged() {
    owner->m_valueChanged.Notify();
}

void CValueReadingParam::CSlot::OnCaptured() {
    // Asked before the flag changes: only the step from no captured slot to the first one is
    // announced.
    const bool wasCaptured = owner->IsCaptured();
    captured = true;
    if (!wasCaptured)
        owner->m_captureEvent.Notify();
}

void CValueReadingParam::CSlot::OnReleased() {
    const bool wasCaptured = owner->IsCaptured();
    captured = false;
    // Both tests are needed: a release without a known capture stays silent, and so does one that
    // leaves another slot captured.
    if (wasCaptured && !owner->IsCaptured())
        owner->m_releaseEvent.Notify();
}

} // namespace Wexel::DataModel::Objects
