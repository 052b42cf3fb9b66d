#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Wexel::AppEngineAngelScript {

class CASProxyBase;

// One allocation that holds the script proxies of a tree of skin objects at fixed offsets, with
// one reference count for all of them: a script handle to any proxy of the block keeps the whole
// block alive. The proxies are constructed in place; the block runs their teardowns at its end.
class CASProxyBlock {
public:
    // A block of size bytes (none for 0) with a count of one, which the creator holds.
    static CASProxyBlock *Create(std::size_t size);
    CASProxyBlock(const CASProxyBlock &) = delete;
    CASProxyBlock &operator=(const CASProxyBlock &) = delete;

    // The storage at offset, or null without storage.
    void *AddressAt(std::size_t offset) const { return m_storage ? m_storage.get() + offset : nullptr; }
    std::size_t GetSize() const { return m_size; }
    // Marked when its proxies are being constructed, from offset 0.
    void MarkBuilt() { m_built = true; }
    bool IsBuilt() const { return m_built; }

    // The proxy constructed at the offset, or null.
    CASProxyBase *FindProxyAt(std::size_t offset) const;
    // Called by every proxy's constructor.
    void AddProxy(CASProxyBase &proxy) { m_proxies.push_back(&proxy); }
    // Disconnects every proxy, in construction order; the block and its proxies stay.
    void DisconnectAll();

    void AddRef() { ++m_count; }
    // The last release disconnects the proxies, tears them down and frees the block.
    void Release();

private:
    explicit CASProxyBlock(std::size_t size);
    ~CASProxyBlock();

    std::vector<CASProxyBase *> m_proxies;
    std::int32_t m_count = 1;
    std::unique_ptr<unsigned char[]> m_storage;
    std::size_t m_size;
    bool m_built = false;
};

} // namespace Wexel::AppEngineAngelScript
