/*
 * Turns dotted ids into a tree and walks it twice: DeclareObjects registers script classes and
 * adds up sizes, then BindObjects constructs the proxies at the same offsets. The walks agree
 * because both place a node's own proxy first and its members after it in map order, so a change
 * to one needs the same change in the other. Declaring must come first, since binding reads the
 * block size, the global types and the element sizes it leaves. After that, the begin and end
 * commands handed to the collections lead to RefreshNode, which steps through the existing block
 * by the same arithmetic.
 */
#include "Wexel/SkinEngine/Script/ASObjectModel.h"

#include "Wexel/DataModel/AppEngine/DictionaryWalk.h"
#include "Wexel/SkinEngine/Script/ASCollectionProxy.h"
#include "Wexel/SkinEngine/Script/ASEngine.h"
#include "Wexel/SkinEngine/Script/ASProxyBlock.h"
#include "Wexel/SkinEngine/Script/ASProxyKind.h"
#include "Wexel/SkinEngine/Script/ASProxyTypes.h"

#include <cstdlib>
#include <vector>

namespace Wexel::AppEngineAngelScript {

// A node of the object tree: members by name and items by key ("[2]"), both in byte order.
struct CASObjectModel::CNode {
    std::map<std::string, std::unique_ptr<CNode>> members;
    std::map<std::string, std::unique_ptr<CNode>> items;
    Runtime::IDynamicObject *object = nullptr;
    // Item keys are left out of the path: "bands[2].freq" gives "bands[].freq". The items of a
    // collection thus share one m_elementSizes entry for a collection nested in them.
    std::string path;
    bool root = false;

    int Kind() const { return GetProxyKind(object); }
};

namespace {

// Gives at least one part: an empty text yields one empty string, which AddObjectToTree then
// rejects as a name.
std::vector<std::string> Split(const std::string &text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// The index of an item key "[k]"; false when it holds no decimal number.
bool ReadIndex(const std::string &key, long &index) {
    // Drops the brackets, so "[2]" is read as "2"; "[]" leaves nothing to convert and gives false.
    const std::string digits = key.substr(1, key.size() - 2);
    char *end = nullptr;
    index = std::strtol(digits.c_str(), &end, 10);
    return end != digits.c_str();
}

} // namespace

CASObjectModel::CASObjectModel(AngelScriptEngine::CASEngine &engine)
    : m_engine(engine), m_beginChange(this, &CASObjectModel::OnBeginChange),
      m_endChange(this, &CASObjectModel::OnEndChange) {}

CASObjectModel::~CASObjectModel() {
    Reset();
}

void CASObjectModel::Disconnect() {
    if (m_block)
        m_block->DisconnectAll();
}

void CASObjectModel::Reset() {
    if (m_block) {
        // Disconnected before the release, so that a proxy a script still holds no longer reaches
        // its object. The class counter is not reset with the rest, which keeps later class names
        // different from those already registered.
        m_block->DisconnectAll();
        m_block->Release();
        m_block = nullptr;
    }
    m_layoutSize = 0;
    m_bound = nullptr;
    m_elementSizes.clear();
    m_topLevelTypes.clear();
}

// Walks down from the root, creating nodes as needed, and sets the object on the last one. For
// "bands[2].freq" it passes member "bands", item "[2]" and member "freq". Nodes on the way have no
// object unless an id of their own supplies it.
void CASObjectModel::AddObjectToTree(CNode &root, const char *id, Runtime::IDynamicObject *object) {
    CNode *node = &root;
    std::string path;
    for (const std::string &component : Split(id ? id : "", '.')) {
        const std::vector<std::string> pieces = Split(component, '[');
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            std::string name = i == 0 ? pieces[0] : "[" + pieces[i];
            if (i == 0 && name == "default")
                name = "defaultValue";
            // An empty name or a key whose first "]" is not its last character ends the walk;
            // nodes made for the earlier parts stay in the tree without this object.
            if (name.empty() || (i > 0 && name.find(']') != name.size() - 1))
                return;
            auto &children = i == 0 ? node->members : node->items;
            path += i == 0 ? (path.empty() ? name : "." + name) : "[]";
            std::unique_ptr<CNode> &child = children[name];
            if (!child) {
                child = std::make_unique<CNode>();
                child->path = path;
            }
            node = child.get();
        }
    }
    if (node != &root)
        node->object = object;
}

std::unique_ptr<CASObjectModel::CNode>
CASObjectModel::BuildTree(const Runtime::IConstDynamicObjectsDictionary &dictionary) {
    auto root = std::make_unique<CNode>();
    root->root = true;
    AppEngine::ForEachObject(
        dictionary, [&](const char *id, Runtime::IDynamicObject &object) { AddObjectToTree(*root, id, &object); });
    return root;
}

bool CASObjectModel::DeclareObjects(const Runtime::IConstDynamicObjectsDictionary &dictionary) {
    m_layoutSize = DeclareNode(*BuildTree(dictionary)).size;
    return true;
}

// Works depth first, so a member's class is registered before the parent's class names it as a
// property type. The result is the type name and the full size, members included, that the parent
// uses for its own layout.
CASObjectModel::CDeclared CASObjectModel::DeclareNode(const CNode &node) {
    struct CField {
        std::string typeName;
        std::string name;
        std::size_t size;
    };
    std::vector<CField> fields;
    for (const auto &[name, child] : node.members) {
        const CDeclared declared = DeclareNode(*child);
        if (declared.size && !declared.typeName.empty() && !name.empty())
            fields.push_back({declared.typeName, name, declared.size});
    }
    CDeclared element;
    std::string firstKey;
    if (!node.items.empty()) {
        // One item stands for all: its class becomes the element type of the collection. Keys are
        // in byte order, so of "[10]" and "[2]" the first is "[10]".
        firstKey = node.items.begin()->first;
        element = DeclareNode(*node.items.begin()->second);
    }
    CDeclared declared;
    // The root has no proxy and no class; its size is the sum of its members, which becomes the
    // size of the block.
    if (node.root) {
        for (const CField &field : fields) {
            m_topLevelTypes[field.name] = field.typeName;
            declared.size += field.size;
        }
        return declared;
    }
    const int kind = node.Kind();
    declared.typeName = GetProxyTypeName(kind);
    declared.size = GetProxySize(kind);
    asIScriptEngine *engine = m_engine.GetEngine();
    const bool hasElement = element.size && !element.typeName.empty() && !firstKey.empty();
    // A node without usable members or items needs no class of its own and keeps the plain proxy
    // type and size.
    if (!engine || (fields.empty() && !hasElement))
        return declared;
    const std::string className = "_" + declared.typeName + "_Class" + std::to_string(++m_classCounter);
    RegisterKindScriptType(engine, kind, className.c_str(), element.typeName.c_str());
    if (kind == kCollectionProxy && hasElement && !node.path.empty())
        m_elementSizes[node.path] = element.size;
    // Fields start right behind the node's own proxy. With a proxy of 32 bytes and fields of 40
    // and 16, the offsets are 32 and 72 and the class takes 88.
    std::size_t offset = declared.size;
    for (const CField &field : fields) {
        CWxNamespaceScope scope(*engine);
        engine->RegisterObjectProperty(className.c_str(), (field.typeName + " " + field.name).c_str(),
                                       static_cast<int>(offset));
        offset += field.size;
    }
    declared.typeName = className;
    declared.size = offset;
    return declared;
}

bool CASObjectModel::BindObjects(const Runtime::IConstDynamicObjectsDictionary &dictionary) {
    // A global cannot be registered again: a new block would leave the globals in the released one.
    if (m_block) {
        m_topLevelTypes.clear();
        return true;
    }
    // Only the pointer is kept and OnEndChange reads through it, so the dictionary must stay alive
    // until Reset.
    m_bound = &dictionary;
    const std::unique_ptr<CNode> root = BuildTree(dictionary);
    m_block = CASProxyBlock::Create(m_layoutSize);
    MaterializeNode(*root, *m_block, 0, true);
    m_topLevelTypes.clear();
    return true;
}

// Constructs the node's proxy at the offset, then its members behind it, and returns the bytes
// used so that the caller can place the next sibling. An offset that differs from the declared one
// would make scripts read a field at the wrong address.
std::size_t CASObjectModel::MaterializeNode(const CNode &node, CASProxyBlock &block, std::size_t offset,
                                            bool blockStart) {
    if (blockStart)
        block.MarkBuilt();
    asIScriptEngine *engine = m_engine.GetEngine();
    if (!engine || !block.AddressAt(0))
        return 0;
    if (node.root) {
        std::size_t used = 0;
        for (const auto &[name, child] : node.members) {
            const std::size_t size = MaterializeNode(*child, block, offset + used, false);
            const auto type = m_topLevelTypes.find(name);
            // The engine keeps the address itself, so the block must stay in place for as long as
            // the global exists.
            if (size && type != m_topLevelTypes.end())
                engine->RegisterGlobalProperty(("Wx::" + type->second + " " + name).c_str(),
                                               block.AddressAt(offset + used));
            used += size;
        }
        return used;
    }
    const int kind = node.Kind();
    CCollectionProxySettings settings;
    if (kind == kCollectionProxy) {
        const auto size = m_elementSizes.find(node.path);
        settings = {size == m_elementSizes.end() ? 0 : size->second, &m_beginChange, &m_endChange};
    }
    CASProxyBase *proxy = ConstructProxy(block, offset, node.object, kind, settings);
    // Nothing has been built in a new collection, so a built count of 0 has each element
    // materialized.
    if (proxy && kind == kCollectionProxy)
        FillElements(node, *static_cast<CASCollectionProxy *>(proxy), 0);
    std::size_t used = GetProxySize(kind);
    for (const auto &[name, child] : node.members)
        used += MaterializeNode(*child, block, offset + used, false);
    return used;
}

void CASObjectModel::FillElements(const CNode &node, CASCollectionProxy &collection, int builtCount) {
    collection.SetElementCount(static_cast<int>(node.items.size()));
    // The count starts as the number of items and grows for gaps: items "[0]" and "[5]" start with
    // 2 elements and end with 6, of which only 0 and 5 are filled here.
    for (const auto &[key, item] : node.items) {
        long index = 0;
        if (!ReadIndex(key, index) || index < 0)
            continue;
        if (index >= collection.GetElementCount())
            collection.SetElementCount(static_cast<int>(index) + 1);
        CASProxyBlock &element = *collection.GetElementBlock(static_cast<int>(index));
        // When a collection grows from 2 items to 3, elements 0 and 1 keep their proxies and are
        // only searched for nested collections, while element 2 is constructed.
        if (index < builtCount && element.IsBuilt())
            RefreshNode(*item, element, 0);
        else
            MaterializeNode(*item, element, 0, true);
    }
}

// Constructs nothing itself: it steps over the proxies to find collections and hands those to
// FillElements. The size is added even where no collection is found, or the offsets of the
// following members would shift.
std::size_t CASObjectModel::RefreshNode(const CNode &node, CASProxyBlock &block, std::size_t offset) {
    std::size_t used = 0;
    if (!node.root) {
        const int kind = node.Kind();
        CASProxyBase *proxy = kind == kCollectionProxy ? block.FindProxyAt(offset) : nullptr;
        if (proxy && proxy->GetKind() == kCollectionProxy) {
            auto &collection = *static_cast<CASCollectionProxy *>(proxy);
            // The old element count is read here, as an argument, before FillElements changes it.
            FillElements(node, collection, collection.GetElementCount());
        }
        used = GetProxySize(kind);
    }
    for (const auto &[name, child] : node.members)
        used += RefreshNode(*child, block, offset + used);
    return used;
}

void CASObjectModel::OnBeginChange() {
    ++m_changeDepth;
}

void CASObjectModel::OnEndChange() {
    // Changes may nest: two begins and two ends take the depth through 1, 2, 1, 0 and cause one
    // refresh, at the last end. An end without a begin is ignored, and after Reset there is
    // nothing to refresh. The tree is built anew because the dictionary's entries may have
    // changed.
    if (m_changeDepth > 0 && --m_changeDepth == 0 && m_bound && m_block)
        RefreshNode(*BuildTree(*m_bound), *m_block, 0);
}

} // namespace Wexel::AppEngineAngelScript
