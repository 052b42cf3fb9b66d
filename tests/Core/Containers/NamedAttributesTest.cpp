// Named attributes: a text dictionary with copied names and values.
#include "Wexel/Core/Containers/NamedAttributes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using Wexel::Containers::CNamedAttributes;
using Wexel::Containers::IConstValueIterator;

namespace {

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
    attributes.SetValue("", "3");
    attributes.SetValue(nullptr, "4");
    EXPECT_EQ(1u, attributes.GetCount());
    EXPECT_STREQ("2", attributes.GetValue("x"));
    attributes.SetValue("y", nullptr);
    EXPECT_STREQ("", attributes.GetValue("y"));
    EXPECT_EQ(nullptr, attributes.GetValue("z"));
    EXPECT_EQ(nullptr, attributes.GetValue(nullptr));
}

TEST(NamedAttributes, NamesAndValuesAreCopiedOnTheWayIn) {
    CNamedAttributes attributes;
    char name[] = "name", value[] = "value";
    attributes.SetValue(name, value);
    name[0] = 'N';
    value[0] = 'V';
    EXPECT_STREQ("value", attributes.GetValue("name"));
    EXPECT_EQ(nullptr, attributes.GetValue("Name"));
    attributes.SetValue("name", attributes.GetValue("name"));
    EXPECT_STREQ("value", attributes.GetValue("name"));
}

TEST(NamedAttributes, CopiesAreIndependent) {
    CNamedAttributes source;
    source.SetValue("a", "1");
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
    assigned.Assign(source);
    EXPECT_EQ(Pairs(source), Pairs(assigned));
    CNamedAttributes merged;
    merged.SetValue("old", "x");
    merged.CopyFrom(source);
    EXPECT_EQ(4u, merged.GetCount());
    CNamedAttributes fromNull(static_cast<const Wexel::Containers::IConstNamedAttributes *>(nullptr));
    EXPECT_EQ(0u, fromNull.GetCount());
}

TEST(NamedAttributes, RemoveAndClear) {
    CNamedAttributes attributes;
    attributes.SetValue("a", "1");
    attributes.SetValue("b", "2");
    attributes.Remove("absent");
    attributes.Remove(nullptr);
    attributes.Remove("a");
    EXPECT_EQ(1u, attributes.GetCount());
    EXPECT_EQ(nullptr, attributes.GetValue("a"));
    attributes.Clear();
    EXPECT_EQ(0u, attributes.GetCount());
    EXPECT_TRUE(Pairs(attributes).empty());
}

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
