#pragma once

#include "WexelExt/DXPlugin/MfxDataQueue.h"

#include "Platform/DXiHost/MfxEvents.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace WexelExt {
namespace DXPlugin {

// The controller events a soft-synth host queued ahead of their time, kept in arrival order until
// the block that holds their time is received. Only the front is looked at: an entry waits behind
// any entry queued before it.
class CPendingControllerQueue {
public:
    CPendingControllerQueue();
    CPendingControllerQueue(const CPendingControllerQueue &) = delete;
    CPendingControllerQueue &operator=(const CPendingControllerQueue &) = delete;

    // Appends the controller events of the host's queue, each as its time and a control-change
    // message, and skips the others. A failing read stops and is the result; otherwise the result
    // of the last read.
    HRESULT Append(IMfxEventQueue &queue);

    // The entries due in the block [blockStart, blockEnd), taken from the front: those before the
    // block are dropped, the first one after it stops the scan. positionOf gives the sample
    // position of a time in ticks. The result stays valid until the next call or Clear.
    template <class TPositionOf> CMfxDataQueue &TakeDue(int64_t blockStart, int64_t blockEnd, TPositionOf positionOf);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const MfxData &GetAt(int index) const { return m_entries[static_cast<size_t>(index)]; }
    void Clear();

private:
    std::vector<MfxData> m_entries;
    CMfxDataQueue m_due;
};

template <class TPositionOf>
CMfxDataQueue &CPendingControllerQueue::TakeDue(int64_t blockStart, int64_t blockEnd, TPositionOf positionOf) {
    m_due.Clear();
    size_t taken = 0;
    for (; taken < m_entries.size(); ++taken) {
        const MfxData &entry = m_entries[taken];
        const int64_t position = positionOf(entry.time);
        if (position >= blockEnd)
            break;
        if (position >= blockStart)
            m_due.Add(entry);
    }
    m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(taken));
    return m_due;
}

} // namespace DXPlugin
} // namespace WexelExt
