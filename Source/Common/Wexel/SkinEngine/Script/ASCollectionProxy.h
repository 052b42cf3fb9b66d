#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/SkinEngine/Script/ASProxyBase.h"

#include <cstddef>
#include <vector>

namespace Wexel::DataModel {
class IConstCollection;
}

namespace Wexel::AppEngineAngelScript {

// The proxy of a skin collection: scripts index its items, each item's proxies living in a block
// of their own, so that the proxies of an item that goes away are disconnected (its objects are
// destroyed after the collection announced the new count) while the rest stay. The begin-change
// and end-change commands of the object model bracket each change; the model builds the proxies
// of new items at the end, and until then indexing one raises "Uninitialized element at Index".
class CASCollectionProxy : public CASProxyBase {
public:
    CASCollectionProxy(CASProxyBlock &block, DataModel::IConstCollection *collection, std::size_t elementBlockSize,
                       Core::ICommand *beginChange, Core::ICommand *endChange);
    ~CASCollectionProxy() override;

    // Stops listening and drops every item's block.
    void Disconnect() override;

    // Drops the blocks from n on (disconnecting their proxies), or adds new unbuilt blocks up to n.
    void SetElementCount(int n);
    int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    // No range check: below the count.
    CASProxyBlock *GetElementBlock(int k) const { return m_elements[static_cast<std::size_t>(k)]; }
    std::size_t GetElementBlockSize() const { return m_elementBlockSize; }

    // The script's opIndex: the proxy of the item at offset 0 of its block (a reference, not a
    // handle), or null with the exception "Index out of bounds" or "Uninitialized element at Index".
    CASProxyBase *GetElement(unsigned index) const;

private:
    void OnItemCount(int n);
    void OnChanged();

    DataModel::IConstCollection *m_collection;
    std::size_t m_elementBlockSize;
    std::vector<CASProxyBlock *> m_elements;
    Core::ICommand *m_endChange;
    Core::ICommand *m_beginChange;
    Core::TArgCommand<CASCollectionProxy, int> m_countHandler;
    Core::TCommand<CASCollectionProxy> m_changedHandler;
};

} // namespace Wexel::AppEngineAngelScript
