#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::AppEngine {

class IParserElementHandler;
class CParsedTemplateNodeInstance;
class CParsedTemplateRootNodeInstance;

// A playback of a recorded template with its parameters. Play runs the recorded elements through
// the element handler until the end, or until the template's inner-content marker, where it stops
// (suspended) and returns false; the next Play goes on from there.
class IParsedTemplateInstance {
public:
    virtual bool Play() = 0;
    // A new text (the caller frees it with delete[]) with the references to this instance's
    // parameters replaced.
    virtual void Substitute(const char *text, char **result) = 0;
    virtual ~IParsedTemplateInstance() = default;
};

// A recorded template: its elements, and the parameter defaults that the using element's
// attributes override.
class IParsedTemplate {
public:
    // A new instance (the caller deletes it) whose parameters are the defaults with every use
    // attribute set over them; nothing is played yet.
    virtual IParsedTemplateInstance *CreateInstance(const Containers::IConstNamedAttributes &useAttributes,
                                                    IParserElementHandler &handler) = 0;
    // The instances alive now: a template that uses itself is stopped by this count.
    virtual int GetInstanceCount() const = 0;
    virtual ~IParsedTemplate() = default;
};

class IParsedTemplatesMap {
public:
    virtual IParsedTemplate *Find(const char *name) const = 0;
    // Takes the template out of the map; the caller owns it. Null when absent.
    virtual IParsedTemplate *Remove(const char *name) = 0;
    virtual ~IParsedTemplatesMap() = default;
};

// One recorded element: its name, its attributes as written (not substituted) and its children.
// Stored as "name", "attributes", "childrenCount" and "child0", "child1"...; the stored form has no
// node kind, so a marker read back is an ordinary element.
class CTemplateNode : public Serialization::ISerializable {
public:
    CTemplateNode() = default;
    CTemplateNode(const char *name, const Containers::IConstNamedAttributes &attributes);
    CTemplateNode(const CTemplateNode &) = delete;
    CTemplateNode &operator=(const CTemplateNode &) = delete;

    // Plays a new instance of this element: null when it finished at once, otherwise the suspended
    // instance (the caller owns it). The lookup (the template's parameters) must outlive it.
    virtual CParsedTemplateNodeInstance *CreateNodeInstance(const Containers::IConstNamedAttributes &lookup,
                                                            IParserElementHandler &handler) const;

    const char *GetName() const { return m_name.GetCString(); }
    const Containers::CNamedAttributes &GetAttributes() const { return m_attributes; }
    std::size_t GetChildCount() const { return m_children.size(); }
    const CTemplateNode &GetChild(std::size_t index) const { return *m_children[index]; }
    CTemplateNode &AddChild(std::unique_ptr<CTemplateNode> child);

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

protected:
    Core::CString m_name;
    Containers::CNamedAttributes m_attributes;
    std::vector<std::unique_ptr<CTemplateNode>> m_children;
};

// The place of the inner-content marker: its instance plays nothing and stops its parents there.
class CTemplateContentNode : public CTemplateNode {
public:
    using CTemplateNode::CTemplateNode;
    CParsedTemplateNodeInstance *CreateNodeInstance(const Containers::IConstNamedAttributes &lookup,
                                                    IParserElementHandler &handler) const override;
};

// A template: named by its id, its attributes the parameter defaults; it emits no element itself.
class CTemplateRootNode : public CTemplateNode, public IParsedTemplate {
public:
    CTemplateRootNode() = default;
    CTemplateRootNode(const char *id, const Containers::IConstNamedAttributes &defaults);

    IParsedTemplateInstance *CreateInstance(const Containers::IConstNamedAttributes &useAttributes,
                                            IParserElementHandler &handler) override;
    int GetInstanceCount() const override { return m_instanceCount; }

private:
    friend class CParsedTemplateRootNodeInstance;
    int m_instanceCount = 0;
};

// The playback of one recorded element and its children.
class CParsedTemplateNodeInstance {
public:
    CParsedTemplateNodeInstance(const CTemplateNode &node, IParserElementHandler &handler)
        : m_handler(handler), m_node(node) {}
    CParsedTemplateNodeInstance(const CParsedTemplateNodeInstance &) = delete;
    CParsedTemplateNodeInstance &operator=(const CParsedTemplateNodeInstance &) = delete;
    virtual ~CParsedTemplateNodeInstance() = default;

    // The element's start with its parameter references replaced (first call only), its children,
    // then its end. False while a child is suspended.
    virtual bool PlayNode(const Containers::IConstNamedAttributes &lookup);

protected:
    // Resumes the suspended child, then creates the instances of the children left; false while one
    // of them is suspended.
    bool PlayChildren(const Containers::IConstNamedAttributes &lookup);

    IParserElementHandler &m_handler;
    const CTemplateNode &m_node;

private:
    std::size_t m_nextChild = 0;
    std::unique_ptr<CParsedTemplateNodeInstance> m_current;
    bool m_started = false;
};

class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance {
public:
    using CParsedTemplateNodeInstance::CParsedTemplateNodeInstance;
    bool PlayNode(const Containers::IConstNamedAttributes &) override { return true; }
};

class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance, public IParsedTemplateInstance {
public:
    CParsedTemplateRootNodeInstance(CTemplateRootNode &root, const Containers::IConstNamedAttributes &useAttributes,
                                    IParserElementHandler &handler);
    ~CParsedTemplateRootNodeInstance() override;

    bool Play() override { return PlayChildren(m_parameters); }
    void Substitute(const char *text, char **result) override;

private:
    CTemplateRootNode &m_root;
    Containers::CNamedAttributes m_parameters;
};

// The templates of a recorder by id. Stored as "itemsCount" and "item0", "item1"... each with the
// string "name" and the object "value" (the root node); reading adds to what the map holds, the
// templates present winning.
class CTemplatesMap : public IParsedTemplatesMap, public Serialization::ISerializable {
public:
    IParsedTemplate *Find(const char *name) const override;
    IParsedTemplate *Remove(const char *name) override;
    // False (the template deleted) when the id is taken.
    bool Insert(const char *id, std::unique_ptr<CTemplateRootNode> root);
    CTemplateRootNode *FindRoot(const char *name) const;
    void Clear() { m_templates.clear(); }
    std::size_t GetCount() const { return m_templates.size(); }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    std::unordered_map<std::string, std::unique_ptr<CTemplateRootNode>> m_templates;
};

// Records elements into templates: TEMPLATE elements (with the marker TEMPLATE_INNER_CONTENT), the
// body of REPEAT (no marker) and the content that collections replay (no element name, no marker,
// no log). Elements named like the template element inside a recorded one are recorded too: the
// recorder counts them so that only the outer element's end closes the template.
class CTemplateParser {
public:
    CTemplateParser(const char *elementName, const char *markerName, Core::IMessageLog *log);
    virtual ~CTemplateParser() = default;

    // Begins the template named by the attribute "id"; false with an error (true without a log)
    // when the id is missing or taken, and nothing is recorded until the template's end.
    virtual bool BeginTemplate(const Containers::IConstNamedAttributes &attributes);
    virtual bool EndTemplate();
    virtual void StartElement(const char *name, const Containers::IConstNamedAttributes &attributes);
    // True when the element was named like the template element.
    virtual bool EndElement(const char *name);
    virtual bool CreateTemplate(const char *id, const Containers::IConstNamedAttributes &attributes);

    void Clear();
    IParsedTemplatesMap &GetTemplates() { return m_templates; }
    CTemplatesMap &GetTemplatesMap() { return m_templates; }
    int GetOpenNodeCount() const { return static_cast<int>(m_openNodes.size()); }
    int GetNestedCount() const { return m_nestedCount; }

private:
    CTemplatesMap m_templates;
    Core::IMessageLog *m_log;
    std::deque<CTemplateNode *> m_openNodes;
    Core::CString m_elementName;
    Core::CString m_markerName;
    bool m_markerUsed = false;
    int m_nestedCount = 0;
};

} // namespace Wexel::AppEngine
