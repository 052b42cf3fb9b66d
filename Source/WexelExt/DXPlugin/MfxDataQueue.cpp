/*
 * Stores copies of items in a vector in the order they were added and hands them back by index
 * with null and range checks; reading removes nothing, so items stay until the owner clears the
 * queue.
 */
#include "WexelExt/DXPlugin/MfxDataQueue.h"

namespace WexelExt {
namespace DXPlugin {

HRESULT CMfxDataQueue::QueryInterface(REFIID, void **result) {
    if (result)
        *result = nullptr;
    return E_FAIL;
}

HRESULT CMfxDataQueue::Add(const MfxData &item) {
    m_items.push_back(item);
    return S_OK;
}

HRESULT CMfxDataQueue::GetCount(int *count) {
    if (!count)
        return E_POINTER;
    *count = GetSize();
    return S_OK;
}

HRESULT CMfxDataQueue::GetAt(int index, MfxData *item) {
    if (!item)
        return E_POINTER;
    if (index < 0 || index >= GetSize())
        return E_FAIL;
    *item = m_items[static_cast<size_t>(index)];
    return S_OK;
}

} // namespace DXPlugin
} // namespace WexelExt
