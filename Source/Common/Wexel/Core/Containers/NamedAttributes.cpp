/*
 * Keeps attribute texts in a hash map and reads them back as numbers, colours, law and type codes
 * or paths. The typed readers go through the virtual GetValue, so they work on any implementation
 * of the interface. The map's keys are bare pointers to heap copies of the names: SetValue
 * allocates them, and Remove and Clear must free them, because the map itself does not.
 */
#include "Wexel/Core/Containers/NamedAttributes.h"

#include "Wexel/Core/Containers/ClassicNumbers.h"
#include "Wexel/Core/Containers/DocumentPath.h"

#include <cstring>
#include <memory>

namespace Wexel {
namespace Containers {

namespace {

struct ValueTextSelector {
    template <class E> const char *operator()(const E &element) const { return element.second.GetCString(); }
};

} // namespace

int IConstNamedAttributes::GetLinkLaw(const char *name) const {
    static const struct {
        const char *name;
        int law;
    } Laws[] = {{"exp", 7},  {"log", 5},   {"exp1", 10}, {"log1", 2},   {"exp2", 11},
                {"log2", 1}, {"exp3", 12}, {"log3", 0},  {"square", 8}, {"square_root", 4}};
    const char *text = GetValue(name);
    // Whole texts are compared, so "exp" does not match "exp1" and the order of the table does not
    // matter.
    if (text)
        for (const auto &law : Laws)
            if (std::strcmp(text, law.name) == 0)
                return law.law;
    return 6;
}

int IConstNamedAttributes::GetParamType(const char *name) const {
    const char *text = GetValue(name);
    if (!text)
        return 2;
    if (std::strcmp(text, "boolean") == 0)
        return 0;
    if (std::strcmp(text, "integer") == 0 || std::strcmp(text, "enumeration") == 0)
        return 1;
    return 2;
}

bool IConstNamedAttributes::IsValueEqual(const char *name, const char *text) const {
    const char *value = GetValue(name);
    return value && text && std::strcmp(value, text) == 0;
}

// Widening the default to double and narrowing it back leaves it unchanged.
float IConstNamedAttributes::GetFloatValue(const char *name, float defaultValue) const {
    return static_cast<float>(GetDoubleValue(name, static_cast<double>(defaultValue)));
}

double IConstNamedAttributes::GetDoubleValue(const char *name, double defaultValue) const {
    double value = defaultValue;
    // Only a positive result from the reader makes value count; otherwise the caller's default is
    // returned, whatever value holds by then.
    return CoreUtilities::ReadClassicDouble(GetValue(name), value) > 0 ? value : defaultValue;
}

int IConstNamedAttributes::GetIntValue(const char *name, int defaultValue) const {
    int value = defaultValue;
    return CoreUtilities::ReadClassicInt(GetValue(name), value) > 0 ? value : defaultValue;
}

CAttributeColor IConstNamedAttributes::GetColorValue(const char *name, const CAttributeColor &defaultColor) const {
    const char *value = GetValue(name);
    // Finding a '#' also proves that the text is not empty, so value + 1 below stays within it.
    if (!value || !std::strchr(value, '#'))
        return defaultColor;
    uint32_t rgb = 0;
    CoreUtilities::ReadClassicHexUnsigned(value + 1, rgb);
    CAttributeColor color;
    // "#FF8000" reads as 0xFF8000 and splits into 255, 128 and 0; the casts drop any bits above
    // the lowest eight of each shift.
    color.r = static_cast<uint8_t>(rgb >> 16);
    color.g = static_cast<uint8_t>(rgb >> 8);
    color.b = static_cast<uint8_t>(rgb);
    return color;
}

char *IConstNamedAttributes::GetFilePath(const char *name, const char *baseFolder) const {
    const char *value = GetValue(name);
    if (!value)
        return nullptr;
    return CoreUtilities::ResolveDocumentPath(value, baseFolder).Duplicate();
}

CNamedAttributes::CNamedAttributes() {
    m_attributes.max_load_factor(1.0f);
}

// Delegating first sets the load factor and completes the object, so if CopyFrom throws, the
// destructor still runs and frees the keys copied so far.
CNamedAttributes::CNamedAttributes(const CNamedAttributes &other) : CNamedAttributes() {
    CopyFrom(other);
}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes *other) : CNamedAttributes() {
    if (other)
        CopyFrom(*other);
}

CNamedAttributes &CNamedAttributes::operator=(const CNamedAttributes &other) {
    if (this != &other)
        Assign(other);
    return *this;
}

// Destroying the map alone would leak the key arrays.
CNamedAttributes::~CNamedAttributes() {
    Clear();
}

void CNamedAttributes::Assign(const IConstNamedAttributes &other) {
    // Without this test, assigning an object to itself would clear the source before it is copied.
    if (&other == this)
        return;
    Clear();
    CopyFrom(other);
}

void CNamedAttributes::CopyFrom(const IConstNamedAttributes &other) {
    if (&other == this)
        return;
    std::unique_ptr<IConstValueIterator<const char *>> names(other.CreateNamesIterator());
    std::unique_ptr<IConstValueIterator<const char *>> values(other.CreateValuesIterator());
    if (!names || !values)
        return;
    // New iterators stand at the end, so without Reset the loop would copy nothing.
    names->Reset();
    values->Reset();
    // Pairing name with value relies on both iterators walking in the same order.
    for (; !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        SetValue(names->GetValue(), values->GetValue());
}

const char *CNamedAttributes::GetValue(const char *name) const {
    if (!name)
        return nullptr;
    // The returned text belongs to the map entry, so callers must not free it or keep it past a
    // change to that attribute.
    const auto it = m_attributes.find(name);
    return it == m_attributes.end() ? nullptr : it->second.GetCString();
}

IConstValueIterator<const char *> *CNamedAttributes::CreateNamesIterator() const {
    return new TStdConstValueIterator<Map, const char *, TKeySelector>(m_attributes);
}

IConstValueIterator<const char *> *CNamedAttributes::CreateValuesIterator() const {
    return new TStdConstValueIterator<Map, const char *, ValueTextSelector>(m_attributes);
}

void CNamedAttributes::SetValue(const char *name, const char *value) {
    if (!name || !*name)
        return;
    const auto it = m_attributes.find(name);
    // An existing entry keeps its key and only its text is replaced, so no second key is
    // allocated.
    if (it != m_attributes.end()) {
        it->second.GetString().Assign(value ? value : "", false);
        return;
    }
    // The map stores just the pointer, so the name is copied, terminator included, to outlive the
    // caller's text.
    const size_t size = std::strlen(name) + 1;
    char *key = new char[size];
    std::memcpy(key, name, size);
    m_attributes.emplace(key, Core::CCharString(value ? value : ""));
}

void CNamedAttributes::Remove(const char *name) {
    if (!name)
        return;
    const auto it = m_attributes.find(name);
    if (it == m_attributes.end())
        return;
    // The key pointer is saved before erase destroys the entry, and freed only afterwards so that
    // the map never holds a dangling key.
    const char *key = it->first;
    m_attributes.erase(it);
    delete[] key;
}

// Between the loop and clear the map holds freed keys, so no lookup or insertion may come between
// them.
void CNamedAttributes::Clear() {
    for (auto &entry : m_attributes)
        delete[] entry.first;
    m_attributes.clear();
}

uint32_t CNamedAttributes::GetCount() const {
    return static_cast<uint32_t>(m_attributes.size());
}

} // namespace Containers
} // namespace Wexel
