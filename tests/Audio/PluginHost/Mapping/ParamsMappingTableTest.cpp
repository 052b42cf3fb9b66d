// The parameter mapping table: entries, equality, its stored form ("map", "mCount", "m0"...) and
// the refusal of stored forms that do not fit.
#include "Wexel/Audio/PluginHost/Mapping/ParamsMappingTable.h"

#include "Audio/PluginHost/Mapping/MappingTestSupport.h"
#include "Wexel/Audio/PluginHost/Mapping/MIDIRoutingTable.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace ParamsMappingTableTest {

using MappingTest::Document;
using MappingTest::Written;
using Wexel::Audio::PluginHost::CMIDIRoutingTable;
using Wexel::Audio::PluginHost::CParamsMappingTable;
using Wexel::DataModel::Objects::IDynamicPropertyValue;
using Entry = CParamsMappingTable::PluginParamIndex;
using Pairs = std::vector<std::pair<int, int>>;

// The table gets its full size first and is then filled by index, so a {-1, -1} pair becomes an
// empty entry in its own place instead of being skipped.
CParamsMappingTable Table(const Pairs &pairs) {
    CParamsMappingTable table(static_cast<int32_t>(pairs.size()));
    for (std::size_t i = 0; i < pairs.size(); ++i)
        table[static_cast<int32_t>(i)] = Entry(pairs[i].first, pairs[i].second);
    return table;
}

// Empty entries are listed too, which lets the comparisons check places as well as contents.
Pairs PairsOf(const CParamsMappingTable &table) {
    Pairs pairs;
    for (int32_t i = 0; i < table.GetCount(); ++i)
        pairs.emplace_back(table[i].pluginPropIndex, table[i].paramIndex);
    return pairs;
}

// One field of -1 is enough to make an entry empty. Other negative numbers do not count as empty:
// {-2, 5} is reported as taken.
TEST(ParamsMappingTable, EntriesAreEmptyWhenEitherFieldIsMinusOne) {
    struct Case {
        int plugin, param;
        bool empty;
    } cases[] = {{-1, -1, true}, {3, -1, true}, {-1, 5, true}, {-2, 5, false}, {0, 0, false}};
    for (const Case &c : cases)
        EXPECT_EQ(c.empty, Entry(c.plugin, c.param).IsEmpty()) << c.plugin << ", " << c.param;
    Entry entry(2, 7);
    entry.Reset();
    // Reset must set both fields to -1. IsEmpty alone would not show that, since it is already
    // true when only one of them is.
    EXPECT_EQ(Entry(-1, -1), entry);
}

TEST(ParamsMappingTable, SetCountKeepsTheFirstEntriesAndAppendsEmptyOnes) {
    CParamsMappingTable table = Table({{1, 2}, {3, 4}, {5, 6}});
    // Shrinking drops entries from the end, here {5, 6}.
    table.SetCount(2);
    EXPECT_EQ((Pairs{{1, 2}, {3, 4}}), PairsOf(table));
    // Growing again appends {-1, -1} entries; the dropped {5, 6} must not come back from leftover
    // storage.
    table.SetCount(4);
    EXPECT_EQ((Pairs{{1, 2}, {3, 4}, {-1, -1}, {-1, -1}}), PairsOf(table));
    // A negative count is treated as zero and empties the table.
    table.SetCount(-3);
    EXPECT_EQ(0, table.GetCount());
}

// An entry's position is part of its meaning, so unlike the routing table, the same entries in
// another order make a different table.
TEST(ParamsMappingTable, EqualOnlyToAMappingTableWithTheSameEntriesInTheSamePlaces) {
    EXPECT_TRUE(CParamsMappingTable().IsEqual(CParamsMappingTable()));
    const CParamsMappingTable table = Table({{1, 2}, {3, 4}});
    std::unique_ptr<IDynamicPropertyValue> clone(table.Clone());
    EXPECT_TRUE(table.IsEqual(*clone));
    EXPECT_FALSE(table.IsEqual(Table({{3, 4}, {1, 2}})));
    EXPECT_FALSE(table.IsEqual(Table({{1, 2}})));
    // Each of these compares two values that hold nothing, so the answer can only come from the
    // type check.
    EXPECT_FALSE(CParamsMappingTable().IsEqual(CMIDIRoutingTable()));
    EXPECT_FALSE(CParamsMappingTable().IsEqual(Wexel::DataModel::Objects::CEmptyDynamicPropertyValue()));
    // The table is reached from a property value by its class ID, and the pointer returned is the
    // object itself. The property value interface ID gives null, so it cannot be used for this
    // lookup.
    EXPECT_EQ(&table, table.GetInterface(CParamsMappingTable::ClassID));
    EXPECT_EQ(nullptr, table.GetInterface(IDynamicPropertyValue::InterfaceID));
}

TEST(ParamsMappingTable, TheRegistryMakesAnEmptyTableOnlyAsACustomPropertyValue) {
    auto &registry = Wexel::Runtime::CObjectsFactory::GetInstance();
    void *made = registry.CreateObject(CParamsMappingTable::ClassID, IDynamicPropertyValue::InterfaceID);
    ASSERT_NE(nullptr, made);
    // The void pointer may be cast to this type because the object was created for the matching
    // interface ID. The caller owns it.
    std::unique_ptr<IDynamicPropertyValue> value(static_cast<IDynamicPropertyValue *>(made));
    EXPECT_TRUE(value->IsEqual(CParamsMappingTable()));
    EXPECT_STREQ(CParamsMappingTable::ClassID, value->GetTypeID());
    auto *factory = Wexel::Runtime::TObjectFactory<CParamsMappingTable, IDynamicPropertyValue>::GetInstance();
    // Asking for the table by its class ID as the interface yields null, both from its factory
    // directly and through the registry, so creation works only through the property value
    // interface.
    EXPECT_EQ(nullptr, factory->CreateObject(CParamsMappingTable::ClassID, CParamsMappingTable::ClassID));
    EXPECT_EQ(nullptr, registry.CreateObject(CParamsMappingTable::ClassID, CParamsMappingTable::ClassID));
}

TEST(ParamsMappingTable, WritesMapWithItsCountThenEachEntry) {
    // The empty second entry is written out as -1 and -1. Leaving it out would break the count and
    // move the entries after it.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><map mCount=\"2\"><m0 pluginPropIndex=\"1\" "
              "paramIndex=\"4\"/><m1 pluginPropIndex=\"-1\" paramIndex=\"-1\"/></map></Root>",
              Written(Table({{1, 4}, {-1, -1}})));
    const CParamsMappingTable table = Table({{0, 3}, {-1, -1}, {2, 0}});
    // The target starts with one unrelated entry, so the round trip also shows that a full read
    // grows the table to three and overwrites what was there.
    CParamsMappingTable back = Table({{9, 9}});
    ASSERT_TRUE(back.DeSerializeFrom(*Document(Written(table))));
    EXPECT_TRUE(back.IsEqual(table));
}

// The count resizes the table first, and the entries are then read over what that leaves. In the
// "more" case m3 names only paramIndex 4; its other field keeps the -1 of a newly appended entry,
// which gives {-1, 4}.
TEST(ParamsMappingTable, TheStoredCountSizesTheTableBeforeItsEntriesAreRead) {
    struct Case {
        const char *name;
        Pairs before;
        const char *stored;
        bool differential;
        bool result;
        Pairs after;
    } cases[] = {
        {"fewer", {{1, 1}, {2, 2}, {3, 3}, {4, 4}},
         "<Root><map mCount='2'><m0 pluginPropIndex='7' paramIndex='0'/><m1 pluginPropIndex='8' "
         "paramIndex='1'/></map></Root>",
         false, true, {{7, 0}, {8, 1}}},
        {"more", {{1, 1}, {2, 2}},
         "<Root><map mCount='4'><m0 pluginPropIndex='1' paramIndex='1'/><m1 pluginPropIndex='2' paramIndex='2'/>"
         "<m2 pluginPropIndex='3' paramIndex='3'/><m3 paramIndex='4'/></map></Root>",
         true, true, {{1, 1}, {2, 2}, {3, 3}, {-1, 4}}},
        {"differential without a count", {{1, 1}, {2, 2}},
         "<Root><map><m1 pluginPropIndex='5' paramIndex='6'/></map></Root>", true, true, {{1, 1}, {5, 6}}},
        {"full without a count", {{1, 1}}, "<Root><map><m0 pluginPropIndex='5' paramIndex='6'/></map></Root>", false,
         false, {{1, 1}}},
        {"full without map", {{1, 1}}, "<Root/>", false, false, {{1, 1}}},
        {"differential without map", {{1, 1}}, "<Root/>", true, true, {{1, 1}}},
        {"full with an entry missing", {{1, 1}},
         "<Root><map mCount='2'><m0 pluginPropIndex='5' paramIndex='6'/></map></Root>", false, false, {{1, 1}}},
    };
    for (const Case &c : cases) {
        CParamsMappingTable table = Table(c.before);
        auto stored = Document(c.stored, c.differential);
        // Document returns null when the text does not parse, so a typing error in a case stops
        // here and is not dereferenced on the next line.
        ASSERT_NE(nullptr, stored) << c.name;
        EXPECT_EQ(c.result, table.DeSerializeFrom(*stored)) << c.name;
        // In the case with an entry missing, m0 is valid and m1 is absent. The table must still
        // hold {1, 1}, so nothing read before the failure may show in the result.
        EXPECT_EQ(c.after, PairsOf(table)) << c.name;
    }
}

// Being differential excuses what is left out, not what is wrong, so each form must fail with the
// flag off and on. A field may be -1, but -2 and -7 are refused.
TEST(ParamsMappingTable, StoredFormsThatDoNotFitAreRefusedOnEveryStream) {
    const char *stored[] = {
        "<Root><map mCount='-1'/></Root>",
        "<Root><map mCount='2147483647'><m0 pluginPropIndex='1' paramIndex='1'/></map></Root>",
        "<Root><map mCount='4097'/></Root>",
        "<Root><map mCount='1'><m0 pluginPropIndex='-2' paramIndex='1'/></map></Root>",
        "<Root><map mCount='1'><m0 pluginPropIndex='0' paramIndex='-7'/></map></Root>",
    };
    for (const char *text : stored)
        for (bool differential : {false, true}) {
            CParamsMappingTable table = Table({{1, 2}});
            EXPECT_FALSE(table.DeSerializeFrom(*Document(text, differential))) << text;
            // Neither the resize nor a partly read entry may remain after a refusal.
            EXPECT_EQ((Pairs{{1, 2}}), PairsOf(table)) << text;
        }
    // The upper bound is inclusive: 4096 entries are accepted, while 4097 is refused above. The
    // document has to be read as differential because it names no entries, and a full read would
    // fail on the first missing one.
    CParamsMappingTable largest;
    std::string text = "<Root><map mCount='4096'/></Root>";
    EXPECT_TRUE(largest.DeSerializeFrom(*Document(text, true)));
    EXPECT_EQ(CParamsMappingTable::MaxEntries, largest.GetCount());
}

} // namespace ParamsMappingTableTest
