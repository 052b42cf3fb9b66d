/*
 * Keeps named values in one element of a tinyxml2 document. In mode 0 simple values are
 * attributes; in the other modes they are child elements with a text, and in mode 2 the tag gives
 * the kind while a "name" attribute carries the name. Nested objects are child elements in every
 * mode, handled by a further object of this class. A write checks name and depth, removes the old
 * value and then adds the new one; a read finds the text and parses it. Lookups may go through a
 * lazily built index, which every change to the element has to keep in step.
 */
#include "Wexel/Core/Serialization/DataObjects/XmlBaseDataObject.h"

#include "Wexel/Core/Containers/CodePage.h"
#include "Wexel/Core/Serialization/DataObjects/Base64.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <tinyxml2.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <inttypes.h>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace Wexel::Serialization {

namespace {

const char kNameAttribute[] = "name";

// Returns an array with its terminator, which passes to the caller of ReadString.
char *NewText(const std::string &text) {
    char *copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Numbers in documents never depend on the process's locale: printf-style formatting is used
// for exact digits and any other decimal separator is turned back into a point.
template <typename... Args> bool FormatNumber(char (&buffer)[64], const char *format, Args... args) {
    // snprintf returns the length the full text would need, so 64 or more means the text was cut
    // and must not be stored.
    const int length = std::snprintf(buffer, sizeof buffer, format, args...);
    if (length <= 0 || length >= static_cast<int>(sizeof buffer))
        return false;
    // Under a locale with a decimal comma, 3.5 is printed as "3,5" and becomes "3.5" here.
    // Integers contain no separator and pass through unchanged.
    const char separator = *std::localeconv()->decimal_point;
    if (separator != '.' && separator != '\0') {
        if (char *found = std::strchr(buffer, separator))
            *found = '.';
    }
    return true;
}

// The prefix must be given in lower case, as only the text is lowered. A text that ends early
// fails at its terminator, so nothing is read past it.
bool StartsWithNoCase(const char *text, const char *prefix) {
    for (; *prefix; ++text, ++prefix) {
        if (std::tolower(static_cast<unsigned char>(*text)) != *prefix)
            return false;
    }
    return true;
}

// Infinities and NaNs are written as printf spells them ("inf", "-inf", "nan"), which a stream
// does not read back; without this a stored infinity would make the whole value unreadable.
template <typename T> bool ParseNonFinite(const char *text, T *value) {
    // Leading blanks and a sign are accepted, as a stream would for ordinary numbers.
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // Only the beginning is compared, so "infinity" is read as well. For "-inf" the sign was
    // skipped above and the positive infinity is negated below.
    T parsed;
    if (StartsWithNoCase(text, "inf"))
        parsed = std::numeric_limits<T>::infinity();
    else if (StartsWithNoCase(text, "nan"))
        parsed = std::numeric_limits<T>::quiet_NaN();
    else
        return false;
    *value = negative ? -parsed : parsed;
    return true;
}

// Reads the longest valid prefix as a stream in the classic locale would; false, with the value
// untouched, when no number could be read (or it overflows the type).
template <typename T> bool ParseNumber(const char *text, T *value) {
    // A new stream starts with the global locale, hence the imbue before reading. "12abc" gives
    // 12, and "3000000000" fails for a 32-bit integer.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T parsed{};
    in >> parsed;
    if (in.fail()) {
        // A number too large for its type, such as "1e999", also gets here and is still refused,
        // because it begins with neither "inf" nor "nan".
        if constexpr (std::is_floating_point_v<T>)
            return ParseNonFinite(text, value);
        return false;
    }
    *value = parsed;
    return true;
}

// Whether a value name can stand as an element or attribute name: anything else would print a
// document that no parser reads back, losing every value in it. Bytes of 128 and above are taken
// as they are, since names are stored unconverted.
bool IsXmlName(const char *name) {
    const auto startChar = [](unsigned char c) { return c >= 128 || std::isalpha(c) || c == '_' || c == ':'; };
    // An empty name fails here too, since its first character is the terminator.
    if (!name || !startChar(static_cast<unsigned char>(*name)))
        return false;
    for (const char *c = name + 1; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        // Digits, '-' and '.' are allowed only after the first character: "Item0" passes, "0Item"
        // does not.
        if (!startChar(u) && !std::isdigit(u) && u != '-' && u != '.')
            return false;
    }
    return true;
}

// The depth of an element in its document, the root element being at depth 1.
int ElementDepth(const tinyxml2::XMLElement *element) {
    int depth = 0;
    // The walk ends at the document node, which is no element. A null element has depth 0.
    for (const tinyxml2::XMLNode *node = element; node && node->ToElement(); node = node->Parent())
        ++depth;
    return depth;
}

// The parser refuses a document once it enters the content of an element at this depth, so only
// elements above it may hold children or text.
const int kDeepestContentDepth = TINYXML2_MAX_ELEMENT_DEPTH - 2;

// Names searched one by one before an element's children or attributes get indexed: a few
// searches of a small element cost less than building a table.
const int kSearchesBeforeIndex = 8;

} // namespace

// The first child element and the first attribute of each name. Names point into the document,
// which keeps them as long as their nodes live.
class CXmlBaseDataObject::CNameIndex {
public:
    // The flag tells a table that was built and found nothing from one not built yet.
    bool childrenIndexed = false;
    // The keys compare by content but own no text, so an entry must go no later than the node its
    // name belongs to.
    std::unordered_map<std::string_view, tinyxml2::XMLElement *> children;
    bool attributesIndexed = false;
    std::unordered_map<std::string_view, const tinyxml2::XMLAttribute *> attributes;

    // The search counter is not reset, so the next lookup past the limit rebuilds the table at
    // once.
    void ForgetAttributes() {
        attributesIndexed = false;
        attributes.clear();
    }
};

// The depth is found by walking up the parents, so the element should already be in its place in
// the document.
CXmlBaseDataObject::CXmlBaseDataObject(tinyxml2::XMLElement *element, int mode,
                                       const Containers::IConstNamedAttributes *attributes, bool differential)
    : m_element(element), m_depth(ElementDepth(element)), m_mode(mode), m_attributes(attributes),
      m_differential(differential) {}

// Defined here because CNameIndex is complete only in this file, and destroying m_index needs the
// complete type.
CXmlBaseDataObject::~CXmlBaseDataObject() = default;

// Index and counters describe the previous element, so they start again along with the depth.
void CXmlBaseDataObject::SetElement(tinyxml2::XMLElement *element) {
    m_element = element;
    m_depth = ElementDepth(element);
    m_index.reset();
    m_childSearches = 0;
    m_attributeSearches = 0;
}

CXmlBaseDataObject::CNameIndex &CXmlBaseDataObject::Index() const {
    if (!m_index)
        m_index = std::make_unique<CNameIndex>();
    return *m_index;
}

const char *CXmlBaseDataObject::GetElementName() const {
    return m_element ? m_element->Value() : nullptr;
}

// In mode 2 a child without a "name" attribute yields null, so callers have to check before
// comparing.
const char *CXmlBaseDataObject::ChildName(const tinyxml2::XMLElement *child) const {
    return m_mode == 2 ? child->Attribute(kNameAttribute) : child->Value();
}

// The first 8 searches walk the children and the ninth builds the table. From then on the table
// alone answers, so AppendChild and DeleteChild must keep it complete.
tinyxml2::XMLElement *CXmlBaseDataObject::FindChild(const char *name) const {
    if (!m_element || !name)
        return nullptr;
    if (!m_index || !m_index->childrenIndexed) {
        if (m_childSearches < kSearchesBeforeIndex) {
            ++m_childSearches;
            for (tinyxml2::XMLElement *child = m_element->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                const char *found = ChildName(child);
                if (found && std::strcmp(found, name) == 0)
                    return child;
            }
            return nullptr;
        }
        CNameIndex &index = Index();
        for (tinyxml2::XMLElement *child = m_element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            // emplace keeps an existing entry, so the first of several children with one name
            // wins, just as in the walk above.
            if (const char *found = ChildName(child))
                index.children.emplace(found, child);
        }
        index.childrenIndexed = true;
    }
    const auto found = m_index->children.find(name);
    return found == m_index->children.end() ? nullptr : found->second;
}

// Works like FindChild, but attribute writes do not update this table; Remove and Clear discard it
// instead.
const tinyxml2::XMLAttribute *CXmlBaseDataObject::FindAttribute(const char *name) const {
    if (!m_element || !name)
        return nullptr;
    if (!m_index || !m_index->attributesIndexed) {
        if (m_attributeSearches < kSearchesBeforeIndex) {
            ++m_attributeSearches;
            return m_element->FindAttribute(name);
        }
        CNameIndex &index = Index();
        for (const tinyxml2::XMLAttribute *attribute = m_element->FirstAttribute(); attribute;
             attribute = attribute->Next())
            index.attributes.emplace(attribute->Name(), attribute);
        index.attributesIndexed = true;
    }
    const auto found = m_index->attributes.find(name);
    return found == m_index->attributes.end() ? nullptr : found->second;
}

// Expects a child of m_element. The index entry goes first, because its key and the local name
// both point into the node that the last line destroys.
void CXmlBaseDataObject::DeleteChild(tinyxml2::XMLElement *child) {
    const char *name = ChildName(child);
    if (m_index && m_index->childrenIndexed && name) {
        const auto found = m_index->children.find(name);
        // The entry may belong to an earlier child of the same name, in which case it stays.
        if (found != m_index->children.end() && found->second == child) {
            m_index->children.erase(found);
            // A later child of the same name now answers for it.
            for (tinyxml2::XMLElement *next = child->NextSiblingElement(); next; next = next->NextSiblingElement()) {
                const char *nextName = ChildName(next);
                if (nextName && std::strcmp(nextName, name) == 0) {
                    m_index->children.emplace(nextName, next);
                    break;
                }
            }
        }
    }
    m_element->DeleteChild(child);
}

// Compares the depth of this element, not of the new child: an element at kDeepestContentDepth - 1
// still takes one, an element at kDeepestContentDepth does not.
bool CXmlBaseDataObject::CanAppendChild() const {
    return m_depth < kDeepestContentDepth;
}

bool CXmlBaseDataObject::Contains(const char *name) const {
    if (!m_element || !name)
        return false;
    // In mode 0 a name may stand for an attribute or, for a nested object, for a child element, so
    // both places are searched.
    if (m_mode == 0 && FindAttribute(name))
        return true;
    return FindChild(name) != nullptr;
}

bool CXmlBaseDataObject::Remove(const char *name) {
    if (!m_element || !name)
        return false;
    // Attributes are indexed for reading only: writes change them directly.
    if (m_mode == 0) {
        // Deleting the attribute frees the name its index key points to, so the table is forgotten
        // right after. A nested object of the same name is removed below.
        m_element->DeleteAttribute(name);
        if (m_index)
            m_index->ForgetAttributes();
    }
    if (tinyxml2::XMLElement *child = FindChild(name))
        DeleteChild(child);
    return true;
}

void CXmlBaseDataObject::Clear() {
    if (!m_element)
        return;
    // Emptied before the nodes go, so no entry outlives its node. The search counters keep their
    // values.
    if (m_index)
        *m_index = CNameIndex();
    m_element->DeleteChildren();
    // In other modes the attributes stay; in mode 2 they include the name by which the parent
    // finds this element.
    if (m_mode == 0) {
        while (const tinyxml2::XMLAttribute *attribute = m_element->FirstAttribute())
            m_element->DeleteAttribute(attribute->Name());
    }
}

// Null can mean a missing value or a child without text, so callers that accept empty values ask
// Contains first. The pointer refers to the document's own text and is good only until the value
// changes.
const char *CXmlBaseDataObject::FindText(const char *name) const {
    if (!m_element || !name)
        return nullptr;
    if (m_mode == 0) {
        const tinyxml2::XMLAttribute *attribute = FindAttribute(name);
        return attribute ? attribute->Value() : nullptr;
    }
    const tinyxml2::XMLElement *child = FindChild(name);
    if (!child || !child->FirstChild())
        return nullptr;
    const tinyxml2::XMLText *text = child->FirstChild()->ToText();
    return text ? text->Value() : nullptr;
}

// In mode 2 the name is an attribute value, not a tag, so any non-null name will do.
bool CXmlBaseDataObject::CanWriteName(const char *name) const {
    return name && (m_mode == 2 || IsXmlName(name));
}

// The document creates and owns the nodes. Callers have checked m_element, the name and the depth
// beforehand.
tinyxml2::XMLElement *CXmlBaseDataObject::AppendChild(const char *name, const char *kindTag) {
    tinyxml2::XMLDocument *document = m_element->GetDocument();
    tinyxml2::XMLElement *child = document->NewElement(m_mode == 2 ? kindTag : name);
    if (m_mode == 2)
        child->SetAttribute(kNameAttribute, name);
    // Inserted before it is returned, so that a nested object built on the child can count its
    // depth through the parents.
    m_element->InsertEndChild(child);
    if (m_index && m_index->childrenIndexed)
        m_index->children.emplace(ChildName(child), child);
    return child;
}

bool CXmlBaseDataObject::WriteText(const char *name, const char *kindTag, const char *text) {
    // Everything that can be refused is checked before Remove, so a refused write keeps the old
    // value. The depth matters only outside mode 0, because an attribute adds no level.
    if (!m_element || !CanWriteName(name) || (m_mode != 0 && !CanAppendChild()))
        return false;
    // Also drops the attribute index, which makes it possible to set the attribute directly below.
    Remove(name);
    if (m_mode == 0) {
        m_element->SetAttribute(name, text);
    } else {
        tinyxml2::XMLElement *child = AppendChild(name, kindTag);
        child->InsertEndChild(m_element->GetDocument()->NewText(text));
    }
    return true;
}

bool CXmlBaseDataObject::WriteObject(const char *name, const ISerialize &source) {
    // The depth is checked in every mode, since an object becomes a child element even in mode 0.
    if (!m_element || !CanWriteName(name) || !CanAppendChild())
        return false;
    Remove(name);
    tinyxml2::XMLElement *child = AppendChild(name, "OBJECT");
    // The nested object takes over the mode, so the whole tree below is written in one layout.
    CXmlBaseDataObject nested(child, m_mode, m_attributes, m_differential);
    return source.SerializeTo(nested);
}

bool CXmlBaseDataObject::WriteBinary(const char *name, const void *data, std::size_t size) {
    // Null with size 0 is accepted and stored as an empty value.
    if (!data && size > 0)
        return false;
    return WriteText(name, "DATA", EncodeBase64(data, size).c_str());
}

bool CXmlBaseDataObject::WriteString(const char *name, const char *text) {
    std::string converted;
    // Converted before anything is removed, so a failed conversion leaves the old value. A null
    // text is stored as "" and reads back as an empty string, not as null.
    if (!m_element || !Core::GetNarrowCodePage().ToUtf8(text ? text : "", converted))
        return false;
    return WriteText(name, "STRING", converted.c_str());
}

bool CXmlBaseDataObject::WriteDouble(const char *name, const double &value) {
    char text[64];
    // 17 significant digits are enough to restore a double exactly, and 20 are written: 0.1
    // becomes "0.10000000000000000555".
    return FormatNumber(text, "%.20g", value) && WriteText(name, "DOUBLE", text);
}

bool CXmlBaseDataObject::WriteFloat(const char *name, const float &value) {
    char text[64];
    // A float needs 9 significant digits to come back exactly and gets 11: 0.1f becomes
    // "0.10000000149".
    return FormatNumber(text, "%.11g", static_cast<double>(value)) && WriteText(name, "FLOAT", text);
}

bool CXmlBaseDataObject::WriteInt64(const char *name, const std::int64_t &value) {
    char text[64];
    // PRId64 supplies the length modifier that fits std::int64_t on the platform.
    return FormatNumber(text, "%" PRId64, value) && WriteText(name, "INTEGER64", text);
}

bool CXmlBaseDataObject::WriteInt(const char *name, const std::int32_t &value) {
    char text[64];
    return FormatNumber(text, "%" PRId32, value) && WriteText(name, "INTEGER", text);
}

bool CXmlBaseDataObject::WriteBool(const char *name, const bool &value) {
    // Digits rather than words, because ReadBool parses a number and would refuse "true".
    return WriteText(name, "BOOL", value ? "1" : "0");
}

bool CXmlBaseDataObject::ReadObject(const char *name, IDeSerialize &target) const {
    // Only child elements are searched, so an attribute of this name does not count as an object.
    tinyxml2::XMLElement *child = FindChild(name);
    if (!child)
        return false;
    // The wrapper lives only for this call, so the target must not keep a reference to it.
    CXmlBaseDataObject nested(child, m_mode, m_attributes, m_differential);
    return target.DeSerializeFrom(nested);
}

bool CXmlBaseDataObject::ReadString(const char *name, char **text) const {
    // Contains separates a missing name, which fails, from a value without text, which reads as
    // "".
    if (!text || !Contains(name))
        return false;
    const char *found = FindText(name);
    std::string converted;
    if (!Core::GetNarrowCodePage().FromUtf8(found ? found : "", converted))
        return false;
    *text = NewText(converted);
    return true;
}

// Shared by the three binary reads. A value without text is decoded as an empty string instead of
// being refused.
bool CXmlBaseDataObject::DecodeBinary(const char *name, std::vector<unsigned char> &bytes) const {
    if (!Contains(name))
        return false;
    const char *text = FindText(name);
    if (!text)
        text = "";
    return DecodeBase64(text, std::strlen(text), bytes);
}

bool CXmlBaseDataObject::ReadBinary(const char *name, void **data, std::size_t *size) const {
    std::vector<unsigned char> bytes;
    if (!data || !size || !DecodeBinary(name, bytes))
        return false;
    unsigned char *copy = nullptr;
    // For no bytes the caller gets a null array with size 0 and a true result. Both outputs are
    // set only once decoding has succeeded.
    if (!bytes.empty()) {
        copy = new unsigned char[bytes.size()];
        std::memcpy(copy, bytes.data(), bytes.size());
    }
    *data = copy;
    *size = bytes.size();
    return true;
}

bool CXmlBaseDataObject::ReadBinary(const char *name, void **data, int *size) const {
    std::size_t length = 0;
    if (!size || !ReadBinary(name, data, &length))
        return false;
    *size = static_cast<int>(length);
    return true;
}

// A null buffer asks for the size only. With 10 bytes stored and *size at 4, the call fails, sets
// *size to 10 and leaves the buffer alone. The text is decoded on each call, so asking for the
// size and then reading decodes it twice.
bool CXmlBaseDataObject::ReadBinary(const char *name, void *buffer, std::size_t *size) const {
    std::vector<unsigned char> bytes;
    if (!size || !DecodeBinary(name, bytes))
        return false;
    if (!buffer) {
        *size = bytes.size();
        return true;
    }
    if (*size < bytes.size()) {
        *size = bytes.size();
        return false;
    }
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    *size = bytes.size();
    return true;
}

// The number reads go by the text alone and ignore the kind tag, so a value written with WriteInt
// can also be read as a double.
bool CXmlBaseDataObject::ReadDouble(const char *name, double *value) const {
    const char *text = FindText(name);
    return text && value && ParseNumber(text, value);
}

bool CXmlBaseDataObject::ReadFloat(const char *name, float *value) const {
    const char *text = FindText(name);
    return text && value && ParseNumber(text, value);
}

bool CXmlBaseDataObject::ReadInt64(const char *name, std::int64_t *value) const {
    const char *text = FindText(name);
    return text && value && ParseNumber(text, value);
}

// The range is that of the requested type: "3000000000" fails here but succeeds in ReadInt64.
bool CXmlBaseDataObject::ReadInt(const char *name, std::int32_t *value) const {
    const char *text = FindText(name);
    return text && value && ParseNumber(text, value);
}

// The stream takes only 0 and 1 for a bool, so "2" makes the read fail and *value stays unchanged.
bool CXmlBaseDataObject::ReadBool(const char *name, bool *value) const {
    const char *text = FindText(name);
    return text && value && ParseNumber(text, value);
}

} // namespace Wexel::Serialization
