/*
 * Keeps a group of proxies alive by one shared count and ends them together, so that no proxy can
 * outlive the storage it was constructed in.
 */
#include "Wexel/SkinEngine/Script/ASProxyBlock.h"

#include "Wexel/SkinEngine/Script/ASProxyBase.h"

namespace Wexel::AppEngineAngelScript {

CASProxyBlock *CASProxyBlock::Create(std::size_t size) {
    return new CASProxyBlock(size);
}

CASProxyBlock::CASProxyBlock(std::size_t size) : m_storage(size ? new unsigned char[size] : nullptr), m_size(size) {}

CASProxyBlock::~CASProxyBlock() = default;

CASProxyBase *CASProxyBlock::FindProxyAt(std::size_t offset) const {
    // Without storage the address is null, which matches no proxy.
    for (CASProxyBase *proxy : m_proxies)
        if (static_cast<void *>(proxy) == AddressAt(offset))
            return proxy;
    return nullptr;
}

void CASProxyBlock::DisconnectAll() {
    // By index: a disconnection may release other blocks, never this one's list.
    for (std::size_t i = 0; i < m_proxies.size(); ++i)
        m_proxies[i]->Disconnect();
}

void CASProxyBlock::Release() {
    if (--m_count > 0)
        return;
    // Every proxy forgets its object while all of them still exist, before the first destructor
    // runs.
    DisconnectAll();
    for (CASProxyBase *proxy : m_proxies)
        proxy->~CASProxyBase();
    m_proxies.clear();
    delete this;
}

} // namespace Wexel::AppEngineAngelScript
