#pragma once

#include "Wexel/Core/Events/Command.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace Wexel::Runtime {
class IConstDynamicObjectsDictionary;
class IDynamicObject;
} // namespace Wexel::Runtime

namespace Wexel::AngelScriptEngine {
class CASEngine;
}

namespace Wexel::AppEngineAngelScript {

class CASProxyBlock;

// Makes a skin's objects visible to its scripts. The dotted ids of the objects dictionary
// ("dsp.gain", "bands[2].freq") become a tree; every group of objects becomes a script class whose
// fields are its members' proxies at fixed offsets behind its own proxy, all in one block; every
// top-level name becomes a global variable of its type in the namespace "Wx" (a member "default"
// is "defaultValue", a reserved word otherwise). A collection's items get a block each, rebuilt
// when the collection's item count changes.
class CASObjectModel {
public:
    explicit CASObjectModel(AngelScriptEngine::CASEngine &engine);
    CASObjectModel(const CASObjectModel &) = delete;
    CASObjectModel &operator=(const CASObjectModel &) = delete;
    ~CASObjectModel();

    // Declares the classes of the dictionary's objects and computes the layout.
    bool DeclareObjects(const Runtime::IConstDynamicObjectsDictionary &dictionary);
    // Constructs the proxies of the dictionary (the same entries as declared) in a new block and
    // registers the globals; the dictionary is kept for the refreshes of collections. Once bound, a
    // model stays bound to its first block until Reset: the engine's globals keep the addresses they
    // were registered at (a model built again, by a caller that builds twice, adds no globals).
    bool BindObjects(const Runtime::IConstDynamicObjectsDictionary &dictionary);
    // Disconnects every proxy: scripts that still hold one, or that read or write a global of the
    // model, meet "Dead object access". The block stays, with the globals' addresses.
    void Disconnect();
    // Disconnects every proxy, releases the block and forgets the dictionary and the declarations;
    // once the engine's globals registered at the block's addresses are gone.
    void Reset();

    CASProxyBlock *GetBlock() const { return m_block; }

private:
    struct CNode;
    struct CDeclared {
        std::size_t size = 0;
        std::string typeName;
    };

    static std::unique_ptr<CNode> BuildTree(const Runtime::IConstDynamicObjectsDictionary &dictionary);
    static void AddObjectToTree(CNode &root, const char *id, Runtime::IDynamicObject *object);
    CDeclared DeclareNode(const CNode &node);
    std::size_t MaterializeNode(const CNode &node, CASProxyBlock &block, std::size_t offset, bool blockStart);
    std::size_t RefreshNode(const CNode &node, CASProxyBlock &block, std::size_t offset);
    // Gives each item of a collection node its block, materialized (or refreshed when it was built
    // before the change, below builtCount).
    void FillElements(const CNode &node, class CASCollectionProxy &collection, int builtCount);

    void OnBeginChange();
    void OnEndChange();

    AngelScriptEngine::CASEngine &m_engine;
    int m_classCounter = 0;
    std::unordered_map<std::string, std::string> m_topLevelTypes;
    std::unordered_map<std::string, std::size_t> m_elementSizes;
    CASProxyBlock *m_block = nullptr;
    std::size_t m_layoutSize = 0;
    const Runtime::IConstDynamicObjectsDictionary *m_bound = nullptr;
    Core::TCommand<CASObjectModel> m_beginChange;
    Core::TCommand<CASObjectModel> m_endChange;
    int m_changeDepth = 0;
};

} // namespace Wexel::AppEngineAngelScript
