/*
 * Hands a tester to ReadObject on small documents and checks what it noted about the "object"
 * member. For a full stream it notes no more than that it was tested; for a differential one it
 * also tells whether a null flag and a type were present. From these follows whether the update
 * touches content only.
 */
#include "Wexel/Core/Serialization/TypeDeSerializerTester.h"

#include "Support/XmlRoundTrip.h"

#include <gtest/gtest.h>

namespace TypeDeSerializerTesterTest {

using Wexel::Serialization::CTypeDeSerializerTester;
using XmlTest::Document;
using XmlTest::IWriteDataStream;

namespace {

TEST(TypeDeSerializerTester, FullStreamIsNotLookedAt) {
    CTypeDeSerializerTester tester;
    // Both members are present here, so the false answers below come from the stream being full,
    // not from anything missing.
    auto member =
        Document([](IWriteDataStream &s) { return s.WriteBool("isNull", true) && s.WriteString("type", "x"); });
    EXPECT_TRUE(member->ReadObject("object", tester));
    EXPECT_TRUE(tester.IsTested());
    EXPECT_FALSE(tester.IsDifferential());
    EXPECT_FALSE(tester.IsNullPresent());
    EXPECT_FALSE(tester.IsTypePresent());
    EXPECT_FALSE(tester.IsContentOnlyUpdate());
}

TEST(TypeDeSerializerTester, DifferentialStreamTellsContentOnlyUpdates) {
    // An explicit isNull of false still counts as content only; a true flag, or a type beside a
    // false one, ends that.
    const struct {
        const char *name;
        std::function<bool(IWriteDataStream &)> write;
        bool nullPresent, nullValue, typePresent, contentOnly;
    } cases[] = {
        {"content alone", [](IWriteDataStream &s) { return s.WriteDouble("value", 1); }, false, false, false, true},
        {"not null", [](IWriteDataStream &s) { return s.WriteBool("isNull", false); }, true, false, false, true},
        {"null", [](IWriteDataStream &s) { return s.WriteBool("isNull", true); }, true, true, false, false},
        {"typed", [](IWriteDataStream &s) { return s.WriteBool("isNull", false) && s.WriteString("type", "{x}"); },
         true, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new tester for each case keeps one case's findings out of the next.
        CTypeDeSerializerTester tester;
        EXPECT_FALSE(tester.IsTested());
        EXPECT_TRUE(Document(c.write, true)->ReadObject("object", tester));
        EXPECT_TRUE(tester.IsDifferential());
        EXPECT_EQ(c.nullPresent, tester.IsNullPresent());
        EXPECT_EQ(c.nullValue, tester.IsNullValue());
        EXPECT_EQ(c.typePresent, tester.IsTypePresent());
        EXPECT_EQ(c.contentOnly, tester.IsContentOnlyUpdate());
    }
}

} // namespace

} // namespace TypeDeSerializerTesterTest
