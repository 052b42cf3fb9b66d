/*
 * Records skin elements as trees of nodes and plays them back through an element handler, with '$'
 * references replaced by the template's parameters. CTemplateParser keeps a stack of open nodes:
 * each started element becomes a child of the top one, and the finished trees stay in
 * CTemplatesMap, by id. Playback uses separate instance objects that refer to the nodes, so a tree
 * has to outlive its instances. An instance that meets the inner-content marker stops, keeps its
 * position in each level, and goes on at the next Play. The trees can also be written to and read
 * from a data stream.
 */
#include "Wexel/SkinEngine/Parser/TemplateParser.h"

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/ItemNames.h"
#include "Wexel/Core/Serialization/NamedAttributesSerializer.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/SkinEngine/Parser/ParserElementHandler.h"
#include "Wexel/SkinEngine/Parser/VariableReferences.h"

#include <cstring>

namespace Wexel::AppEngine {

namespace {

const char kChild[] = "child";
const char kItem[] = "item";

// A template stored under its id: the string "name" and the root node as "value".
class CNamedTemplate : public Serialization::ISerializable {
public:
    // Holds references only, so reading fills the caller's name and node directly, and both must
    // outlive this object.
    CNamedTemplate(Core::CString &name, CTemplateNode &node) : m_name(name), m_node(node) {}
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
        const bool nameWritten = stream.WriteString("name", m_name.GetCString());
        return stream.WriteObject("value", m_node) && nameWritten;
    }
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        char *name = nullptr;
        const bool nameRead = stream.ReadString("name", &name);
        if (nameRead)
            m_name.Attach(name);
        const bool valueRead = stream.ReadObject("value", m_node);
        return (nameRead && valueRead) || stream.IsDifferential();
    }

private:
    Core::CString &m_name;
    CTemplateNode &m_node;
};

} // namespace

CTemplateNode::CTemplateNode(const char *name, const Containers::IConstNamedAttributes &attributes)
    : m_name(name), m_attributes(&attributes) {}

// The new instance is played right away. If it finishes, it is deleted here and null tells
// PlayChildren to go on; if not, it is handed over so that it can be resumed.
CParsedTemplateNodeInstance *CTemplateNode::CreateNodeInstance(const Containers::IConstNamedAttributes &lookup,
                                                               IParserElementHandler &handler) const {
    std::unique_ptr<CParsedTemplateNodeInstance> instance(new CParsedTemplateNodeInstance(*this, handler));
    if (instance->PlayNode(lookup))
        return nullptr;
    return instance.release();
}

// The returned reference stays valid while siblings are added: when the vector grows it moves the
// owning pointers, not the nodes. The recorder's stack of open nodes relies on this.
CTemplateNode &CTemplateNode::AddChild(std::unique_ptr<CTemplateNode> child) {
    m_children.push_back(std::move(child));
    return *m_children.back();
}

bool CTemplateNode::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteString("name", m_name.GetCString());
    ok = stream.WriteObject("attributes", Serialization::CNamedAttributesSerializer(m_attributes)) && ok;
    ok = stream.WriteInt("childrenCount", static_cast<int32_t>(m_children.size())) && ok;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        stream.WriteObject(Serialization::ItemName(kChild, static_cast<int>(i)).c_str(), *m_children[i]);
    return ok;
}

// Children are appended to those already held, so this expects a fresh node, as its callers here
// provide. They are read only if the name, attributes and count were all there.
bool CTemplateNode::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    char *name = nullptr;
    const bool nameRead = stream.ReadString("name", &name);
    if (nameRead)
        m_name.Attach(name);
    Serialization::CNamedAttributesDeSerializer attributes(m_attributes);
    const bool attributesRead = stream.ReadObject("attributes", attributes);
    int32_t count = 0;
    const bool countRead = stream.ReadInt("childrenCount", &count);
    bool ok = nameRead && attributesRead && countRead;
    if (ok && count > 0) {
        // A damaged count names children that are not there: the first missing one ends the list.
        for (int32_t i = 0; i < count; ++i) {
            auto child = std::make_unique<CTemplateNode>();
            if (!stream.ReadObject(Serialization::ItemName(kChild, i).c_str(), *child)) {
                ok = false;
                break;
            }
            m_children.push_back(std::move(child));
        }
    }
    return ok;
}

// Returns the instance without playing it. Being non-null, it makes PlayChildren stop at this
// place; on the next Play its PlayNode returns true and the following siblings are played.
CParsedTemplateNodeInstance *CTemplateContentNode::CreateNodeInstance(const Containers::IConstNamedAttributes &,
                                                                      IParserElementHandler &handler) const {
    return new CParsedTemplateContentNodeInstance(*this, handler);
}

CTemplateRootNode::CTemplateRootNode(const char *id, const Containers::IConstNamedAttributes &defaults)
    : CTemplateNode(id, defaults) {
    // The id names the template and is no parameter default, so a reference to id in the body is
    // not filled with the template's own name. A using element can still pass an id of its own.
    m_attributes.Remove("id");
}

IParsedTemplateInstance *CTemplateRootNode::CreateInstance(const Containers::IConstNamedAttributes &useAttributes,
                                                           IParserElementHandler &handler) {
    return new CParsedTemplateRootNodeInstance(*this, useAttributes, handler);
}

bool CParsedTemplateNodeInstance::PlayNode(const Containers::IConstNamedAttributes &lookup) {
    // After a suspension the same instance is called again, and this test keeps the element's
    // start from being sent twice. The references are replaced in a separate set of attributes, so
    // the recorded ones can serve further playbacks.
    if (!m_started) {
        m_started = true;
        Containers::CNamedAttributes attributes(m_node.GetAttributes());
        ReplaceAttributeVariables(lookup, attributes, '$');
        m_handler.OnElementStart(m_node.GetName(), attributes);
    }
    if (!PlayChildren(lookup))
        return false;
    m_handler.OnElementEnd(m_node.GetName());
    return true;
}

// With children A, marker, B the first call plays A, stores the marker's instance and returns
// false with m_nextChild at 2. The second call finishes the marker, plays B and returns true.
// Further calls play nothing and return true.
bool CParsedTemplateNodeInstance::PlayChildren(const Containers::IConstNamedAttributes &lookup) {
    if (m_current && m_current->PlayNode(lookup))
        m_current.reset();
    while (!m_current && m_nextChild < m_node.GetChildCount())
        m_current.reset(m_node.GetChild(m_nextChild++).CreateNodeInstance(lookup, m_handler));
    return !m_current;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(CTemplateRootNode &root,
                                                                 const Containers::IConstNamedAttributes &useAttributes,
                                                                 IParserElementHandler &handler)
    : CParsedTemplateNodeInstance(root, handler), m_root(root), m_parameters(root.GetAttributes()) {
    // The defaults are set first and the using element's attributes over them, so a parameter that
    // is not passed keeps its default.
    m_parameters.CopyFrom(useAttributes);
    ++m_root.m_instanceCount;
}

// Writes to the root, so the template has to be alive until its last instance is gone.
CParsedTemplateRootNodeInstance::~CParsedTemplateRootNodeInstance() {
    --m_root.m_instanceCount;
}

void CParsedTemplateRootNodeInstance::Substitute(const char *text, char **result) {
    Core::CString substituted(text);
    ReplaceVariableReferences(m_parameters, substituted, '$');
    *result = substituted.Duplicate();
}

IParsedTemplate *CTemplatesMap::Find(const char *name) const {
    return FindRoot(name);
}

CTemplateRootNode *CTemplatesMap::FindRoot(const char *name) const {
    // The map's key is a std::string, which must not be built from a null pointer.
    if (!name)
        return nullptr;
    const auto found = m_templates.find(name);
    return found == m_templates.end() ? nullptr : found->second.get();
}

IParsedTemplate *CTemplatesMap::Remove(const char *name) {
    if (!name)
        return nullptr;
    const auto found = m_templates.find(name);
    if (found == m_templates.end())
        return nullptr;
    // The pointer is released before the erase, which would otherwise delete the template together
    // with its entry.
    CTemplateRootNode *root = found->second.release();
    m_templates.erase(found);
    return root;
}

bool CTemplatesMap::Insert(const char *id, std::unique_ptr<CTemplateRootNode> root) {
    return id && m_templates.emplace(id, std::move(root)).second;
}

// The map has no defined order, so an item's number says nothing about its template; the id is
// stored within each item.
bool CTemplatesMap::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteInt("itemsCount", static_cast<int32_t>(m_templates.size()));
    int index = 0;
    for (const auto &entry : m_templates) {
        Core::CString name(entry.first.c_str());
        ok = stream.WriteObject(Serialization::ItemName(kItem, index++).c_str(), CNamedTemplate(name, *entry.second)) &&
             ok;
    }
    return ok;
}

// Stops at the first item that can't be read, but keeps those inserted before it. Items without a
// name are dropped, and one whose id is taken is discarded by Insert.
bool CTemplatesMap::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    int32_t count = 0;
    if (!stream.ReadInt("itemsCount", &count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto root = std::make_unique<CTemplateRootNode>();
        Core::CString name;
        CNamedTemplate item(name, *root);
        if (!stream.ReadObject(Serialization::ItemName(kItem, i).c_str(), item))
            return false;
        if (!name.IsEmpty())
            Insert(name.GetCString(), std::move(root));
    }
    return true;
}

CTemplateParser::CTemplateParser(const char *elementName, const char *markerName, Core::IMessageLog *log)
    : m_log(log), m_elementName(elementName), m_markerName(markerName) {}

// Without a log, a missing or taken id is passed over in silence and reported as success. In
// either case no node is opened, so StartElement adds nothing.
bool CTemplateParser::BeginTemplate(const Containers::IConstNamedAttributes &attributes) {
    const char *id = attributes.GetValue("id");
    if (!id) {
        if (!m_log)
            return true;
        m_log->AddMessage(Core::IMessageLog::kError, "id attribute missing in template definition.", 0);
        return false;
    }
    if (CreateTemplate(id, attributes))
        return true;
    if (!m_log)
        return true;
    Core::CString message("'");
    message.Append(id);
    message.Append("': template already defined.");
    m_log->AddMessage(Core::IMessageLog::kError, message.GetCString(), 0);
    return false;
}

bool CTemplateParser::CreateTemplate(const char *id, const Containers::IConstNamedAttributes &attributes) {
    auto root = std::make_unique<CTemplateRootNode>(id, attributes);
    // The bare pointer is taken before the move and may be used only if Insert succeeds, since a
    // refused root is deleted. The map owns the node, so it must not be removed while recording is
    // still open.
    CTemplateRootNode *recorded = root.get();
    if (!m_templates.Insert(id, std::move(root)))
        return false;
    m_openNodes.push_back(recorded);
    return true;
}

bool CTemplateParser::EndTemplate() {
    if (!m_openNodes.empty())
        m_openNodes.pop_back();
    // The marker is allowed once per template, so the next one starts afresh.
    m_markerUsed = false;
    return true;
}

void CTemplateParser::StartElement(const char *name, const Containers::IConstNamedAttributes &attributes) {
    // Counted before the check for open nodes, so that starts and ends stay balanced even while
    // nothing is recorded.
    if (m_elementName == name)
        ++m_nestedCount;
    if (m_openNodes.empty())
        return;
    CTemplateNode &parent = *m_openNodes.back();
    // A marker inside a nested template element belongs to that inner template. It is recorded as
    // an ordinary element here and gets its meaning when the inner template is itself recorded
    // during playback.
    if (m_markerName == name && m_nestedCount == 0) {
        if (!m_markerUsed) {
            m_markerUsed = true;
            m_openNodes.push_back(&parent.AddChild(std::make_unique<CTemplateContentNode>(name, attributes)));
            return;
        }
        // A second marker brings a warning and then falls through to be recorded as an ordinary
        // element, which also keeps the stack level for its EndElement.
        if (m_log) {
            Core::CString message(m_markerName);
            message.Append(": cannot be used multiple times within a TEMPLATE");
            m_log->AddMessage(Core::IMessageLog::kWarning, message.GetCString(), 0);
        }
    }
    m_openNodes.push_back(&parent.AddChild(std::make_unique<CTemplateNode>(name, attributes)));
}

bool CTemplateParser::EndElement(const char *name) {
    // The stack is empty when BeginTemplate refused the template, yet the ends of its elements may
    // still arrive.
    if (!m_openNodes.empty())
        m_openNodes.pop_back();
    if (m_elementName == name) {
        --m_nestedCount;
        return true;
    }
    return false;
}

void CTemplateParser::Clear() {
    // The stack goes first, because it points into the trees that clearing the map deletes.
    m_openNodes.clear();
    m_templates.Clear();
    m_markerUsed = false;
    m_nestedCount = 0;
}

} // namespace Wexel::AppEngine
