#pragma once

namespace Wexel::AppEngineAngelScript {

class CASProxyBlock;

// The kinds of skin objects as scripts see them; each has its proxy class and script type.
enum EProxyKind {
    kObjectProxy = 0,
    kParamProxy,
    kConstParamProxy,
    kStringProxy,
    kConstStringProxy,
    kCurveProxy,
    kConstCurveProxy,
    kSurfaceProxy,
    kConstSurfaceProxy,
    kActionProxy,
    kCollectionProxy,
    kEventProxy,
    kProxyKindCount
};

// A script proxy of one skin object, living in a proxy block: it points at one interface of its
// object without owning it, and forgets it at Disconnect, after which every script operation on it
// raises "Dead object access". Alone, the proxy of an object of no other kind.
class CASProxyBase {
public:
    explicit CASProxyBase(CASProxyBlock &block);
    CASProxyBase(const CASProxyBase &) = delete;
    CASProxyBase &operator=(const CASProxyBase &) = delete;

    // Forgets every object the proxy points at; harmless to repeat.
    virtual void Disconnect() {}
    // Run by the block in place of a delete.
    virtual ~CASProxyBase() = default;

    int GetKind() const { return m_kind; }
    CASProxyBlock &GetBlock() const { return *m_block; }

    // The script behaviours: a reference on the proxy is one on its block.
    void AddRef();
    void Release();

protected:
    int m_kind = kObjectProxy;

private:
    CASProxyBlock *m_block;
};

// Raises the exception on the script running on this thread, which cannot catch it; nothing
// without a running script.
void RaiseScriptException(const char *text);
// "Dead object access" when the object is gone: true when it is there.
bool IsAlive(const void *object);

} // namespace Wexel::AppEngineAngelScript
