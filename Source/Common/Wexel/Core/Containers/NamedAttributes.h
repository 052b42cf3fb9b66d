#pragma once

#include "Wexel/Core/Containers/CStringHash.h"
#include "Wexel/Core/Containers/CharString.h"
#include "Wexel/Core/Containers/Iterator.h"

#include <boost/unordered_map.hpp>

#include <cstdint>

namespace Wexel {
namespace Containers {

// A colour read from an attribute.
struct CAttributeColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

// Read access to attributes by name, each value held as text.
class IConstNamedAttributes {
public:
    // The value, or null when the name is absent or null.
    virtual const char *GetValue(const char *name) const = 0;
    // New iterators (the caller deletes them) over the names and over the values, in the same order.
    virtual IConstValueIterator<const char *> *CreateNamesIterator() const = 0;
    virtual IConstValueIterator<const char *> *CreateValuesIterator() const = 0;
    virtual ~IConstNamedAttributes() = default;

    // The link law named by the attribute ("log3", "log2", "log1", "square_root", "log", "exp",
    // "square", "exp1", "exp2", "exp3", exactly as written); 6, the identity, for any other text
    // and for an absent attribute.
    int GetLinkLaw(const char *name) const;
    // The parameter type named by the attribute: 0 for "boolean", 1 for "integer" and
    // "enumeration", 2 (real) for any other text and for an absent attribute.
    int GetParamType(const char *name) const;

    // Typed readers of document attributes. Numbers read as strtod and strtol (base 10) read them
    // in the classic locale, whatever the process's locale: leading white space and a sign are
    // taken and trailing text is ignored; an absent attribute, or one where no number starts,
    // gives the default.
    // True when the attribute exists and equals the text byte for byte.
    bool IsValueEqual(const char *name, const char *text) const;
    float GetFloatValue(const char *name, float defaultValue) const;
    double GetDoubleValue(const char *name, double defaultValue) const;
    int GetIntValue(const char *name, int defaultValue) const;
    // "#" and six hexadecimal digits, R then G then B. A value without "#" gives the default; with
    // one, whatever follows the value's first character is read as a hexadecimal number (0 when
    // there is none), so "#FFF" gives R 0, G 15, B 255.
    CAttributeColor GetColorValue(const char *name, const CAttributeColor &defaultColor) const;
    // A new text (the caller frees it with delete[]) holding the value as a document path (see
    // DocumentPath.h) resolved against the base folder; null when the attribute is absent.
    char *GetFilePath(const char *name, const char *baseFolder) const;
};

class INamedAttributes : public virtual IConstNamedAttributes {
public:
    // A null or empty name does nothing; a null value is stored as the empty text.
    virtual void SetValue(const char *name, const char *value) = 0;
    virtual void Remove(const char *name) = 0;
    virtual void Clear() = 0;
};

// A small dictionary from attribute name to text, such as the attributes of a skin element.
// Names and values are copied on the way in.
class CNamedAttributes : public virtual INamedAttributes {
public:
    CNamedAttributes();
    CNamedAttributes(const CNamedAttributes &other);
    explicit CNamedAttributes(const IConstNamedAttributes *other);
    CNamedAttributes &operator=(const CNamedAttributes &other);
    ~CNamedAttributes() override;

    void Assign(const IConstNamedAttributes &other);
    // Sets every attribute of other, keeping the attributes that other does not have.
    void CopyFrom(const IConstNamedAttributes &other);

    const char *GetValue(const char *name) const override;
    IConstValueIterator<const char *> *CreateNamesIterator() const override;
    IConstValueIterator<const char *> *CreateValuesIterator() const override;
    void SetValue(const char *name, const char *value) override;
    void Remove(const char *name) override;
    void Clear() override;
    virtual uint32_t GetCount() const;

private:
    using Map =
        boost::unordered_map<const char *, Core::CCharString, CoreUtilities::CCharHash, CoreUtilities::CCharEquals>;

    Map m_attributes;
};

} // namespace Containers
} // namespace Wexel
