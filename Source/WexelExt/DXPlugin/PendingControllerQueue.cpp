/*
 * Turns the controller events of a host queue into control-change messages in a member list, and
 * empties that list; TakeDue in the header later hands them out block by block.
 */
#include "WexelExt/DXPlugin/PendingControllerQueue.h"

namespace WexelExt {
namespace DXPlugin {

namespace {

// Enough for the controller events of a few blocks before the storage grows.
const int kReservedEntries = 256;

} // namespace

CPendingControllerQueue::CPendingControllerQueue() {
    m_entries.reserve(kReservedEntries);
    m_due.Reserve(kReservedEntries);
}

HRESULT CPendingControllerQueue::Append(IMfxEventQueue &queue) {
    int count = 0;
    HRESULT result = queue.GetCount(&count);
    if (FAILED(result))
        return result;
    for (int i = 0; i < count; ++i) {
        MfxEvent event{};
        // A read that fails partway leaves the entries already appended in the list.
        result = queue.GetAt(i, &event);
        if (FAILED(result))
            return result;
        if (event.type != MfxEvent::Controller)
            continue;
        MfxData entry{};
        entry.time = event.time;
        // 0xB in the high nibble marks a control change and the low nibble carries the channel, so
        // channel 3 gives 0xB3; the mask keeps a larger channel number from changing the message
        // type.
        entry.status = static_cast<BYTE>(0xB0 | (event.channel & 0x0F));
        entry.data1 = event.controller.number;
        entry.data2 = event.controller.value;
        m_entries.push_back(entry);
    }
    return result;
}

void CPendingControllerQueue::Clear() {
    m_entries.clear();
    m_due.Clear();
}

} // namespace DXPlugin
} // namespace WexelExt
