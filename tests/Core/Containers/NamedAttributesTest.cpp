// Named attributes: a text dictionary with copied names and values.
#include "Wexel/Core/Containers/NamedAttributes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace NamedAttributesTest {

using Wexel::Containers::CNamedAttributes;
using Wexel::Containers::IConstValueIterator;

namespace {

// Walks the name and value iterators side by side, which relies on both using the same order and
// ending together. Each pair is also checked against a direct lookup. The result is sorted by
// name, so comparing two dictionaries does not depend on their iteration order.
std::map<std::string, std::string> Pairs(const CNamedAttributes &attributes) {
    std::unique_ptr<IConstValueIterator<const char *>> names(attributes.CreateNamesIterator());
    std::unique_ptr<IConstValueIterator<const char *>> values(attributes.CreateValuesIterator());
    std::map<std::string, std::string> pairs;
    for (names->Reset(), values->Reset(); !names->IsDone(); names->Next(), values->Next()) {
        EXPECT_FALSE(values->IsDone());
        pairs[names->GetValue()] = values->GetValue();
        EXPECT_STREQ(attributes.GetValue(names->GetValue()), values->GetValue());
    }
    EXPECT_TRUE(values->IsDone());
    return pairs;
}

TEST(NamedAttributes, SetReplacesAndIgnoresEmptyNames) {
    CNamedAttributes attributes;
    attributes.SetValue("x", "1");
    attributes.SetValue("x", "2");
    // Empty and null names are dropped without an error, so the count stays at one.
    attributes.SetValue("", "3");
    attributes.SetValue(nullptr, "4");
    EXPECT_EQ(1u, attributes.GetCount());
    EXPECT_STREQ("2", attributes.GetValue("x"));
    // A null value is stored as empty text. The attribute then exists, and its lookup gives ""
    // where a missing name gives null.
    attributes.SetValue("y", nullptr);
    EXPECT_STREQ("", attributes.GetValue("y"));
    EXPECT_EQ(nullptr, attributes.GetValue("z"));
    EXPECT_EQ(nullptr, attributes.GetValue(nullptr));
}

TEST(NamedAttributes, NamesAndValuesAreCopiedOnTheWayIn) {
    CNamedAttributes attributes;
    char name[] = "name", value[] = "value";
    attributes.SetValue(name, value);
    // Changing the caller's buffers afterwards must not reach the stored text, neither the key nor
    // the value.
    name[0] = 'N';
    value[0] = 'V';
    EXPECT_STREQ("value", attributes.GetValue("name"));
    EXPECT_EQ(nullptr, attributes.GetValue("Name"));
    // The new value is the pointer the dictionary itself handed out, so the old text must be read
    // before it is released or overwritten.
    attributes.SetValue("name", attributes.GetValue("name"));
    EXPECT_STREQ("value", attributes.GetValue("name"));
}

TEST(NamedAttributes, CopiesAreIndependent) {
    CNamedAttributes source;
    source.SetValue("a", "1");
    // The empty value checks that copying does not mistake an empty attribute for an absent one.
    source.SetValue("b", "");
    source.SetValue("c", "3");
    CNamedAttributes copy(source);
    EXPECT_EQ(Pairs(source), Pairs(copy));
    EXPECT_EQ(3u, Pairs(copy).size());
    copy.SetValue("a", "changed");
    copy.Remove("c");
    EXPECT_STREQ("1", source.GetValue("a"));
    EXPECT_STREQ("3", source.GetValue("c"));

    CNamedAttributes assigned;
    assigned.SetValue("old", "x");
    // Assign replaces the whole content, so "old" disappears. CopyFrom below merges instead: one
    // attribute kept and three added make four.
    assigned.Assign(source);
    EXPECT_EQ(Pairs(source), Pairs(assigned));
    CNamedAttributes merged;
    merged.SetValue("old", "x");
    merged.CopyFrom(source);
    EXPECT_EQ(4u, merged.GetCount());
    // A null source gives an empty dictionary. The cast is there to choose the constructor that
    // takes the interface pointer.
    CNamedAttributes fromNull(static_cast<const Wexel::Containers::IConstNamedAttributes *>(nullptr));
    EXPECT_EQ(0u, fromNull.GetCount());
}

TEST(NamedAttributes, RemoveAndClear) {
    CNamedAttributes attributes;
    attributes.SetValue("a", "1");
    attributes.SetValue("b", "2");
    // Removing a missing or null name changes nothing.
    attributes.Remove("absent");
    attributes.Remove(nullptr);
    attributes.Remove("a");
    EXPECT_EQ(1u, attributes.GetCount());
    EXPECT_EQ(nullptr, attributes.GetValue("a"));
    attributes.Clear();
    EXPECT_EQ(0u, attributes.GetCount());
    EXPECT_TRUE(Pairs(attributes).empty());
}

// A fresh iterator reports done even when there are attributes, so a loop that forgets Reset
// visits nothing. On an empty dictionary Reset and Next both leave it at the end, and Close
// returns a running iterator there.
TEST(NamedAttributes, IteratorsStandAtTheEndUntilReset) {
    CNamedAttributes attributes;
    std::unique_ptr<IConstValueIterator<const char *>> empty(attributes.CreateNamesIterator());
    EXPECT_TRUE(empty->IsDone());
    empty->Reset();
    EXPECT_TRUE(empty->IsDone());
    empty->Next();
    EXPECT_TRUE(empty->IsDone());
    attributes.SetValue("a", "1");
    std::unique_ptr<IConstValueIterator<const char *>> names(attributes.CreateNamesIterator());
    EXPECT_TRUE(names->IsDone());
    names->Reset();
    ASSERT_FALSE(names->IsDone());
    EXPECT_STREQ("a", names->GetValue());
    names->Close();
    EXPECT_TRUE(names->IsDone());
}

} // namespace

// Only the exact lower case names select a law. Other case, added spaces, a missing underscore and
// unknown words all give 6, which is also the answer for an absent or null name. The text is not
// read as a number: "6" gives 6 only because it is unknown.
TEST(NamedAttributes, LinkLawNamesAreExactAndCaseSensitive) {
    const struct {
        const char *text;
        int law;
    } cases[] = {{"log3", 0},        {"log2", 1},       {"log1", 2},  {"square_root", 4}, {"log", 5},    {"exp", 7},
                 {"square", 8},      {"exp1", 10},      {"exp2", 11}, {"exp3", 12},       {"Exp", 6},    {"LOG", 6},
                 {"Square_Root", 6}, {"squareroot", 6}, {" exp", 6},  {"exp ", 6},        {"linear", 6}, {"", 6},
                 {"6", 6},           {"identity", 6}};
    Wexel::Containers::CNamedAttributes attributes;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        attributes.SetValue("response_curve", c.text);
        EXPECT_EQ(c.law, attributes.GetLinkLaw("response_curve"));
    }
    EXPECT_EQ(6, attributes.GetLinkLaw("absent"));
    EXPECT_EQ(6, attributes.GetLinkLaw(nullptr));
}

// "integer" and "enumeration" share type 1. Text that does not match exactly gives 2, the same as
// "real", so a misspelt type cannot be told from a real one. "0" also gives 2, which shows that
// type numbers are not accepted as text.
TEST(NamedAttributes, ParamTypeNamesAreExactAndCaseSensitive) {
    const struct {
        const char *text;
        int type;
    } cases[] = {{"boolean", 0}, {"integer", 1},     {"enumeration", 1}, {"real", 2}, {"Boolean", 2},
                 {"INTEGER", 2}, {"Enumeration", 2}, {"bool", 2},        {"", 2},     {"0", 2}};
    Wexel::Containers::CNamedAttributes attributes;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        attributes.SetValue("type", c.text);
        EXPECT_EQ(c.type, attributes.GetParamType("type"));
    }
    // An absent attribute takes the same default as an unknown name.
    EXPECT_EQ(2, attributes.GetParamType("absent"));
}

} // namespace NamedAttributesTest
