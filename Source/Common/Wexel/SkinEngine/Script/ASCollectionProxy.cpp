/*
 * Keeps a list of proxy blocks, one per item, in step with a data collection. The collection's
 * count event runs the begin command and drops surplus blocks; its changed event runs the end
 * command. New blocks start out unbuilt, and script indexing refuses them until something has been
 * built at offset 0.
 */
#include "Wexel/SkinEngine/Script/ASCollectionProxy.h"

#include "Wexel/DataModel/Collection.h"
#include "Wexel/SkinEngine/Script/ASProxyBlock.h"

namespace Wexel::AppEngineAngelScript {

CASCollectionProxy::CASCollectionProxy(CASProxyBlock &block, DataModel::IConstCollection *collection,
                                       std::size_t elementBlockSize, Core::ICommand *beginChange,
                                       Core::ICommand *endChange)
    : CASProxyBase(block), m_collection(collection), m_elementBlockSize(elementBlockSize), m_endChange(endChange),
      m_beginChange(beginChange), m_countHandler(this, &CASCollectionProxy::OnItemCount),
      m_changedHandler(this, &CASCollectionProxy::OnChanged) {
    m_kind = kCollectionProxy;
    // A null collection is allowed: the proxy then listens to nothing and starts with no elements.
    if (m_collection) {
        m_collection->GetCountChangingEvent().AddListener(m_countHandler);
        m_collection->GetChangedEvent().AddListener(m_changedHandler);
    }
}

CASCollectionProxy::~CASCollectionProxy() {
    CASCollectionProxy::Disconnect();
}

// Can be called repeatedly, as the destructor does after an explicit call: the cleared pointer
// keeps the listeners from being removed twice. They must be gone before the handlers, which are
// members, are destroyed.
void CASCollectionProxy::Disconnect() {
    if (m_collection) {
        m_collection->GetCountChangingEvent().RemoveListener(m_countHandler);
        m_collection->GetChangedEvent().RemoveListener(m_changedHandler);
        m_collection = nullptr;
    }
    SetElementCount(0);
}

void CASCollectionProxy::SetElementCount(int n) {
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    // A dropped block lives on, disconnected, while scripts hold handles into it.
    for (std::size_t k = count; k < m_elements.size(); ++k) {
        // The slot is emptied before the block is disconnected, so the list no longer points at a
        // block being given up. Release then drops the list's own reference.
        CASProxyBlock *block = m_elements[k];
        m_elements[k] = nullptr;
        block->DisconnectAll();
        block->Release();
    }
    const std::size_t previous = m_elements.size();
    m_elements.resize(count, nullptr);
    // Going from 3 to 5 keeps blocks 0 to 2 and creates 3 and 4; a negative count was already
    // taken as 0.
    for (std::size_t k = previous; k < count; ++k)
        m_elements[k] = CASProxyBlock::Create(m_elementBlockSize);
}

CASProxyBase *CASCollectionProxy::GetElement(unsigned index) const {
    if (index >= m_elements.size()) {
        RaiseScriptException("Index out of bounds");
        return nullptr;
    }
    const CASProxyBlock *block = m_elements[index];
    if (!block->IsBuilt() || !block->AddressAt(0)) {
        RaiseScriptException("Uninitialized element at Index");
        return nullptr;
    }
    return static_cast<CASProxyBase *>(block->AddressAt(0));
}

// The begin command runs while the old elements are all still present. Only shrinking is handled
// here: from 5 to 3 drops blocks 3 and 4 at once, while a larger count leaves the list as it is.
void CASCollectionProxy::OnItemCount(int n) {
    if (m_beginChange)
        m_beginChange->Execute();
    if (n < GetElementCount())
        SetElementCount(n);
}

void CASCollectionProxy::OnChanged() {
    if (m_endChange)
        m_endChange->Execute();
}

} // namespace Wexel::AppEngineAngelScript
