#pragma once

#include "Platform/DXiHost/MfxEvents.h"

#include <vector>

namespace WexelExt {
namespace DXPlugin {

// A queue of immediate-input items that the filter fills itself to hand queued controller events
// to its own input port. It is no COM object: it answers no interface and is not reference
// counted, and it lives as long as its owner.
class CMfxDataQueue : public IMfxDataQueue {
public:
    CMfxDataQueue() = default;
    CMfxDataQueue(const CMfxDataQueue &) = delete;
    CMfxDataQueue &operator=(const CMfxDataQueue &) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 0; }
    ULONG STDMETHODCALLTYPE Release() override { return 0; }

    HRESULT STDMETHODCALLTYPE Add(const MfxData &item) override;
    HRESULT STDMETHODCALLTYPE GetCount(int *count) override;
    // E_FAIL for an index outside the queue.
    HRESULT STDMETHODCALLTYPE GetAt(int index, MfxData *item) override;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Keeps the storage, so that refilling it takes no memory.
    void Clear() { m_items.clear(); }
    void Reserve(int count) { m_items.reserve(static_cast<size_t>(count)); }

private:
    std::vector<MfxData> m_items;
};

} // namespace DXPlugin
} // namespace WexelExt
