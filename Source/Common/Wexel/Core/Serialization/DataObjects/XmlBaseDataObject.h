#pragma once

#include "Wexel/Core/Serialization/DataStream.h"

#include <memory>
#include <vector>

namespace tinyxml2 {
class XMLAttribute;
class XMLElement;
} // namespace tinyxml2

namespace Wexel::Serialization {

// A read/write data stream over one element of an XML document. Values are laid out by mode:
// 0 puts plain values in attributes of the element and nested objects in child elements named
// after them; 1 puts every value in a child element named after it; 2 puts every value in a
// child element whose tag names the value's kind and whose attribute "name" holds its name, so
// only modes 0 and 1 need names that XML allows for elements and attributes. Texts are converted
// between the ANSI code page and UTF-8; numbers use the classic locale.
// An element with many values is indexed by name once it has been searched a few times, so that
// reading a long list costs one lookup per item; the stream therefore expects its element to change
// only through it while it lives. Nested objects are refused where the document would be nested
// deeper than the parser reads back.
class CXmlBaseDataObject : public IReadWriteDataStream {
public:
    CXmlBaseDataObject(tinyxml2::XMLElement *element, int mode, const Containers::IConstNamedAttributes *attributes,
                       bool differential);
    CXmlBaseDataObject(const CXmlBaseDataObject &) = delete;
    CXmlBaseDataObject &operator=(const CXmlBaseDataObject &) = delete;
    ~CXmlBaseDataObject() override;

    virtual bool Contains(const char *name) const;
    virtual bool Remove(const char *name);
    virtual void Clear();

    // The element's name (for a document, its root's name); null without element.
    const char *GetElementName() const;
    // The child element that holds the named value or object, or null.
    tinyxml2::XMLElement *FindChild(const char *name) const;
    int GetMode() const { return m_mode; }
    void SetDifferential(bool differential) { m_differential = differential; }
    void SetAttributes(const Containers::IConstNamedAttributes *attributes) { m_attributes = attributes; }

    bool IsDifferential() const override { return m_differential; }
    const Containers::IConstNamedAttributes *GetAttributes() const override { return m_attributes; }

    bool ReadObject(const char *name, IDeSerialize &target) const override;
    bool ReadBinary(const char *name, void **data, std::size_t *size) const override;
    bool ReadBinary(const char *name, void **data, int *size) const override;
    bool ReadString(const char *name, char **text) const override;
    bool ReadDouble(const char *name, double *value) const override;
    bool ReadFloat(const char *name, float *value) const override;
    bool ReadInt64(const char *name, std::int64_t *value) const override;
    bool ReadInt(const char *name, std::int32_t *value) const override;
    bool ReadBool(const char *name, bool *value) const override;
    bool ReadBinary(const char *name, void *buffer, std::size_t *size) const override;

    bool WriteObject(const char *name, const ISerialize &source) override;
    bool WriteBinary(const char *name, const void *data, std::size_t size) override;
    bool WriteString(const char *name, const char *text) override;
    bool WriteDouble(const char *name, const double &value) override;
    bool WriteFloat(const char *name, const float &value) override;
    bool WriteInt64(const char *name, const std::int64_t &value) override;
    bool WriteInt(const char *name, const std::int32_t &value) override;
    bool WriteBool(const char *name, const bool &value) override;

protected:
    void SetElement(tinyxml2::XMLElement *element);
    tinyxml2::XMLElement *GetElement() const { return m_element; }

private:
    class CNameIndex;

    CNameIndex &Index() const;
    // The name a child element stores its value under: its tag, or its "name" attribute in mode 2.
    const char *ChildName(const tinyxml2::XMLElement *child) const;
    const tinyxml2::XMLAttribute *FindAttribute(const char *name) const;
    void DeleteChild(tinyxml2::XMLElement *child);
    // Whether a child element may be added: its content must stay within the parser's depth.
    bool CanAppendChild() const;
    const char *FindText(const char *name) const;
    bool DecodeBinary(const char *name, std::vector<unsigned char> &bytes) const;
    // Modes 0 and 1 name elements and attributes after values: a name that XML does not allow
    // there is refused, so that the document stays readable.
    bool CanWriteName(const char *name) const;
    bool WriteText(const char *name, const char *kindTag, const char *text);
    tinyxml2::XMLElement *AppendChild(const char *name, const char *kindTag);

    tinyxml2::XMLElement *m_element;
    int m_depth;
    // Searches made before the children or attributes get indexed, and the index once it is built.
    mutable int m_childSearches = 0;
    mutable int m_attributeSearches = 0;
    mutable std::unique_ptr<CNameIndex> m_index;
    int m_mode;
    const Containers::IConstNamedAttributes *m_attributes;
    bool m_differential;
};

} // namespace Wexel::Serialization
