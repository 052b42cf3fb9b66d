// The stored form of a set of named attributes: sorted by name, read back whole or differentially.
#include "Wexel/Core/Serialization/NamedAttributesSerializer.h"

#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

#include "Support/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace NamedAttributesSerializerTest {

using Wexel::Containers::CNamedAttributes;
using Wexel::Serialization::CMemDataObject;
using Wexel::Serialization::CNamedAttributesDeSerializer;
using Wexel::Serialization::CNamedAttributesSerializer;
using Wexel::Serialization::CSerializableNamedAttributes;

namespace {

// A differential view of a stored object.
class CDifferential : public CMemDataObject {
public:
    // Tells a reader that absent entries mean "unchanged" instead of "missing". The plain memory
    // object answers false.
    bool IsDifferential() const override { return true; }
};

// Descends through "namedValues" and then "item" plus the index to fetch one stored name. The
// results of the reads are not checked here: if a level is absent, name keeps its marker and the
// comparison in the test fails visibly.
std::string ItemName(const CMemDataObject &stored, int index) {
    std::string name = "<missing>";
    TestSupport::CReader reader([&](const Wexel::Serialization::IReadDataStream &values) {
        TestSupport::CReader item([&](const Wexel::Serialization::IReadDataStream &pair) {
            name = StreamTest::ReadText(pair, "name");
            return true;
        });
        // The temporary string lives until the end of this full expression, so the pointer stays
        // valid for the whole ReadObject call.
        return values.ReadObject(("item" + std::to_string(index)).c_str(), item);
    });
    stored.ReadObject("namedValues", reader);
    return name;
}

} // namespace

TEST(NamedAttributesSerializer, ASetComesBackWithItsPairsWrittenInNameOrder) {
    CNamedAttributes set;
    // The names go in unsorted and with mixed case. "Mid" is expected first because upper-case
    // letters sort before lower-case ones when compared by character code.
    for (const char *name : {"zeta", "alpha", "Mid", "beta"})
        set.SetValue(name, (std::string("value of ") + name).c_str());
    set.SetValue("empty", "");
    CMemDataObject stored;
    ASSERT_TRUE(CNamedAttributesSerializer(set).SerializeTo(stored));
    const char *order[] = {"Mid", "alpha", "beta", "empty", "zeta"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(order[i], ItemName(stored, i));

    CNamedAttributes back;
    // A full read replaces the set, so this name must vanish. A lookup then gives null, unlike
    // "empty", whose stored value comes back as an empty string.
    back.SetValue("stale", "x");
    ASSERT_TRUE(CSerializableNamedAttributes(back).DeSerializeFrom(stored));
    EXPECT_EQ(5u, back.GetCount());
    EXPECT_STREQ("value of zeta", back.GetValue("zeta"));
    EXPECT_STREQ("", back.GetValue("empty"));
    EXPECT_EQ(nullptr, back.GetValue("stale"));
}

TEST(NamedAttributesSerializer, AFullStreamWithoutTheListEmptiesTheSetAndFails) {
    CNamedAttributes set;
    set.SetValue("a", "1");
    CMemDataObject empty;
    EXPECT_FALSE(CNamedAttributesDeSerializer(set).DeSerializeFrom(empty));
    EXPECT_EQ(0u, set.GetCount());

    // The failed read above emptied the set, so the pair is put back before the differential read,
    // which must succeed and leave it alone.
    set.SetValue("a", "1");
    CDifferential differential;
    EXPECT_TRUE(CNamedAttributesDeSerializer(set).DeSerializeFrom(differential));
    EXPECT_STREQ("1", set.GetValue("a"));
}

} // namespace NamedAttributesSerializerTest
