/*
 * Stores a set of named attributes through a temporary sorted list of name and value records.
 * Writing builds the list from the set; reading updates a list, seeded from the set on a
 * differential stream, and rebuilds the set from it. The two pair classes adapt that list to the
 * child object the stream reads and writes.
 */
#include "Wexel/Core/Serialization/NamedAttributesSerializer.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Serialization/SerializableNamedValue.h"
#include "Wexel/Core/Serialization/StdContainerSerializer.h"

#include <cstring>
#include <list>
#include <memory>

namespace Wexel::Serialization {

namespace {

using CNamedText = TSerializableNamedValue<char *>;
using CNamedTexts = std::list<CNamedText>;

const char kNamedValues[] = "namedValues";
const char kItem[] = "item";

CNamedTexts SortedPairs(const Containers::IConstNamedAttributes &attributes) {
    CNamedTexts pairs;
    std::unique_ptr<Containers::IConstValueIterator<const char *>> names(attributes.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char *>> values(attributes.CreateValuesIterator());
    if (!names || !values)
        return pairs;
    // Names and values come from separate iterators, so correct pairs depend on both walking the
    // set in the same order.
    for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        pairs.emplace_back(names->GetValue(), values->GetValue());
    pairs.sort([](const CNamedText &a, const CNamedText &b) { return std::strcmp(a.GetName(), b.GetName()) < 0; });
    return pairs;
}

class CPairsWriter : public ISerialize {
public:
    explicit CPairsWriter(const CNamedTexts &pairs) : m_pairs(pairs) {}
    bool SerializeTo(IWriteDataStream &stream) const override {
        return TStdContainerSerializer<CNamedTexts>(m_pairs, kItem).SerializeTo(stream);
    }

private:
    const CNamedTexts &m_pairs;
};

class CPairsReader : public IDeSerialize {
public:
    explicit CPairsReader(CNamedTexts &pairs) : m_pairs(pairs) {}
    bool DeSerializeFrom(const IReadDataStream &stream) override {
        return TStdContainerDeSerializer<CNamedText, CNamedTexts>(m_pairs, kItem).DeSerializeFrom(stream);
    }

private:
    CNamedTexts &m_pairs;
};

} // namespace

bool CNamedAttributesSerializer::SerializeTo(IWriteDataStream &stream) const {
    const CNamedTexts pairs = SortedPairs(m_attributes);
    return stream.WriteObject(kNamedValues, CPairsWriter(pairs));
}

bool CNamedAttributesDeSerializer::DeSerializeFrom(const IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    CNamedTexts pairs;
    // Items are matched by index, so the seed needs the writer's sorted order: with names "a" and
    // "b", a stream holding only a new "value" in "item1" changes "b".
    if (differential)
        pairs = SortedPairs(m_attributes);
    CPairsReader reader(pairs);
    const bool read = stream.ReadObject(kNamedValues, reader);
    // Cleared only after seeding and reading, so that names the list no longer holds disappear.
    m_attributes.Clear();
    // When a differential stream lacks the object, the untouched seed restores the set.
    if (read || differential)
        for (const CNamedText &pair : pairs)
            m_attributes.SetValue(pair.GetName(), pair.GetValue().GetCString());
    return read || differential;
}

} // namespace Wexel::Serialization
