// The MIDI routing table: the single-channel rule, the order it keeps, removal by pattern, its
// stored form ("connections", "cCount", "c0"...) and the refusal of stored forms that do not fit.
#include "Wexel/Audio/PluginHost/Mapping/MIDIRoutingTable.h"

#include "Audio/PluginHost/Mapping/MappingTestSupport.h"
#include "Wexel/Audio/PluginHost/Mapping/ParamsMappingTable.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace MIDIRoutingTableTest {

using MappingTest::Document;
using MappingTest::Written;
using Wexel::Audio::PluginHost::CMIDIRoutingTable;
using Wexel::Audio::PluginHost::CParamsMappingTable;
using Wexel::DataModel::Objects::IDynamicPropertyValue;
using Connection = CMIDIRoutingTable::MIDIConnection;
using Fields = std::array<int, 5>;
using List = std::vector<Fields>;

// The five numbers are source type, source index, destination type, destination index and channel,
// the order in which ListOf reads them back, so a row passed in and a row read out compare
// directly.
Connection Make(const Fields &f) {
    return Connection(f[0], f[1], f[2], f[3], f[4]);
}

// A refused row fails the test here, before the case proper starts. A row that replaces earlier
// ones still returns true, so the table can end up shorter than the list.
CMIDIRoutingTable Table(const List &list) {
    CMIDIRoutingTable table;
    for (const Fields &f : list)
        EXPECT_TRUE(table.AddConnection(Make(f)));
    return table;
}

// Rows come out in the table's own order, so comparing two lists checks the sorting as well as the
// contents.
List ListOf(const CMIDIRoutingTable &table) {
    List list;
    for (const Connection &c : table.GetConnections())
        list.push_back({c.sourceType, c.sourceIndex, c.destinationType, c.destinationIndex, c.channel});
    return list;
}

// Channel 0 stands for all channels. One route, meaning the same source and destination, holds
// either a single row with channel 0 or rows with particular channels, and adding one kind drops
// the other.
TEST(MIDIRoutingTable, AddingFollowsTheSingleChannelRuleAndKeepsTheListSorted) {
    // In the second case the route {0, 2, 1, 3} has channels 5 and 9, and adding channel 0 removes
    // both. {0, 1, 1, 3, 5} stays because its source index differs, and it sorts first because 1
    // comes before 2.
    struct Case {
        const char *name;
        List before;
        Fields added;
        bool result;
        List after;
    } cases[] = {
        {"a channel replaces all channels", {{0, 2, 1, 3, 0}}, {0, 2, 1, 3, 5}, true, {{0, 2, 1, 3, 5}}},
        {"all channels replace the channels", {{0, 2, 1, 3, 5}, {0, 2, 1, 3, 9}, {0, 1, 1, 3, 5}}, {0, 2, 1, 3, 0},
         true, {{0, 1, 1, 3, 5}, {0, 2, 1, 3, 0}}},
        {"a second channel joins the first", {{0, 2, 1, 3, 5}}, {0, 2, 1, 3, 9}, true, {{0, 2, 1, 3, 5}, {0, 2, 1, 3, 9}}},
        {"sorted, not in insertion order", {{1, 0, 0, 1, 0}}, {0, 1, 1, 0, 0}, true, {{0, 1, 1, 0, 0}, {1, 0, 0, 1, 0}}},
        {"already stored", {{0, 2, 1, 3, 5}}, {0, 2, 1, 3, 5}, false, {{0, 2, 1, 3, 5}}},
        {"a field below 0", {{0, 2, 1, 3, 0}}, {0, -1, 1, 3, 0}, false, {{0, 2, 1, 3, 0}}},
        {"a negative channel", {{0, 2, 1, 3, 0}}, {0, 2, 1, 3, -1}, false, {{0, 2, 1, 3, 0}}},
    };
    for (const Case &c : cases) {
        CMIDIRoutingTable table = Table(c.before);
        EXPECT_EQ(c.result, table.AddConnection(Make(c.added))) << c.name;
        // The false cases matter here too: a duplicate or a negative field must leave the list as
        // it was, and a refused all-channels row must not have displaced anything first.
        EXPECT_EQ(c.after, ListOf(table)) << c.name;
    }
}

// In a pattern, -1 in an index field matches any index, and channel 0 matches any channel. {0, -1,
// 1, 3, 0} therefore removes both {0, 0, 1, 3, 0} and {0, 1, 1, 3, 4}, but not {0, 1, 1, 2, 0},
// whose destination index is 2.
TEST(MIDIRoutingTable, APatternRemovesEveryConnectionItMatches) {
    // The rows are already in sorted order, so each expected list is this one with the matching
    // rows taken out, and a pattern that matches nothing can expect this list itself.
    const List stored = {{0, 0, 1, 3, 0}, {0, 1, 1, 2, 0}, {0, 1, 1, 3, 4}, {1, 3, 0, 0, 0}, {1, 3, 0, 1, 0}};
    struct Case {
        Fields pattern;
        bool result;
        List after;
    } cases[] = {
        {{0, -1, 1, 3, 0}, true, {{0, 1, 1, 2, 0}, {1, 3, 0, 0, 0}, {1, 3, 0, 1, 0}}},
        {{0, 1, 1, 3, 4}, true, {{0, 0, 1, 3, 0}, {0, 1, 1, 2, 0}, {1, 3, 0, 0, 0}, {1, 3, 0, 1, 0}}},
        {{0, 1, 1, 3, 5}, false, stored},
        {{1, 3, 0, -1, 0}, true, {{0, 0, 1, 3, 0}, {0, 1, 1, 2, 0}, {0, 1, 1, 3, 4}}},
        {{1, 4, 0, -1, 0}, false, stored},
    };
    for (const Case &c : cases) {
        CMIDIRoutingTable table = Table(stored);
        // The result tells whether at least one row went. Pattern channel 5 does not match the
        // stored channel 4, so that case returns false although the other four fields agree.
        EXPECT_EQ(c.result, table.RemoveConnections(Make(c.pattern)));
        EXPECT_EQ(c.after, ListOf(table));
    }
}

TEST(MIDIRoutingTable, EqualOnlyToARoutingTableWithTheSameConnections) {
    const CMIDIRoutingTable table = Table({{0, 1, 1, 0, 0}, {1, 0, 0, 1, 0}});
    // The clone belongs to the caller, hence the unique_ptr.
    std::unique_ptr<IDynamicPropertyValue> clone(table.Clone());
    EXPECT_TRUE(table.IsEqual(*clone));
    // Insertion order plays no part in equality, because both tables end up holding the same
    // sorted list.
    EXPECT_TRUE(table.IsEqual(Table({{1, 0, 0, 1, 0}, {0, 1, 1, 0, 0}})));
    EXPECT_FALSE(table.IsEqual(Table({{0, 1, 1, 0, 0}})));
    // Both tables are empty, so only their types can tell them apart. The check runs in both
    // directions because each class has its own IsEqual.
    EXPECT_FALSE(CMIDIRoutingTable().IsEqual(CParamsMappingTable()));
    EXPECT_FALSE(CParamsMappingTable().IsEqual(CMIDIRoutingTable()));
    void *made = Wexel::Runtime::CObjectsFactory::GetInstance().CreateObject(CMIDIRoutingTable::ClassID,
                                                                            IDynamicPropertyValue::InterfaceID);
    ASSERT_NE(nullptr, made);
    // CreateObject returns a void pointer, and the cast is valid because the object was requested
    // by the interface ID of the very type it is cast to.
    std::unique_ptr<IDynamicPropertyValue> value(static_cast<IDynamicPropertyValue *>(made));
    EXPECT_TRUE(value->IsEqual(CMIDIRoutingTable()));
}

TEST(MIDIRoutingTable, WritesConnectionsWithTheirCountAndReadsThemBackSorted) {
    // The whole text is compared, so a renamed attribute, a different attribute order or a changed
    // count breaks this test just as it would break the reading of stored documents.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><connections cCount=\"1\"><c0 sourceType=\"0\" "
              "sourceIndex=\"2\" destinationType=\"1\" destinationIndex=\"3\" channel=\"5\"/></connections></Root>",
              Written(Table({{0, 2, 1, 3, 5}})));
    // The table starts with a route that the document does not hold; a full read has to replace
    // it, not add to it.
    CMIDIRoutingTable table = Table({{0, 0, 1, 0, 0}});
    ASSERT_TRUE(table.DeSerializeFrom(*Document(
        "<Root><connections cCount='2'><c0 sourceType='1' sourceIndex='0' destinationType='0' destinationIndex='1' "
        "channel='0'/><c1 sourceType='0' sourceIndex='1' destinationType='1' destinationIndex='0' channel='3'/>"
        "</connections></Root>")));
    // c0 sorts after c1, so the rows must be sorted on reading and not kept in document order.
    EXPECT_EQ((List{{0, 1, 1, 0, 3}, {1, 0, 0, 1, 0}}), ListOf(table));
    CMIDIRoutingTable back;
    ASSERT_TRUE(back.DeSerializeFrom(*Document(Written(table))));
    EXPECT_TRUE(back.IsEqual(table));
}

// A differential document may leave things out, and what it omits keeps its present value. A full
// document must name the count and every connection, or it is refused.
TEST(MIDIRoutingTable, TheStoredCountTrimsOrExtendsTheList) {
    // With cCount 1 only the first row survives; its c0 sets just sourceIndex to 5, so {0, 0, 1,
    // 0, 0} becomes {0, 5, 1, 0, 0}. Without a count all three rows stay, and c1 changes only the
    // channel of the second.
    const List before = {{0, 0, 1, 0, 0}, {0, 1, 1, 0, 0}, {0, 2, 1, 0, 0}};
    struct Case {
        const char *name;
        const char *stored;
        bool differential;
        bool result;
        List after;
    } cases[] = {
        {"fewer", "<Root><connections cCount='1'><c0 sourceIndex='5'/></connections></Root>", true, true,
         {{0, 5, 1, 0, 0}}},
        {"differential without a count", "<Root><connections><c1 channel='2'/></connections></Root>", true, true,
         {{0, 0, 1, 0, 0}, {0, 1, 1, 0, 2}, {0, 2, 1, 0, 0}}},
        {"full without a count", "<Root><connections/></Root>", false, false, before},
        {"full without connections", "<Root/>", false, false, before},
        {"full with a connection missing", "<Root><connections cCount='4'/></Root>", false, false, before},
    };
    for (const Case &c : cases) {
        CMIDIRoutingTable table = Table(before);
        EXPECT_EQ(c.result, table.DeSerializeFrom(*Document(c.stored, c.differential))) << c.name;
        // A refused read must leave the previous rows untouched, with no partial trimming or
        // extending.
        EXPECT_EQ(c.after, ListOf(table)) << c.name;
    }
}

TEST(MIDIRoutingTable, StoredFormsThatDoNotFitAreRefusedOnEveryStream) {
    // The first three forms fail on the count alone; the third carries a valid c0, which must not
    // save it. The other three have an acceptable count and one field out of range each: a source
    // type of 2, a source index of -2 and a channel of 17.
    const char *stored[] = {
        "<Root><connections cCount='-3'/></Root>",
        "<Root><connections cCount='16385'/></Root>",
        "<Root><connections cCount='2147483647'><c0 sourceType='0' sourceIndex='0' destinationType='1' "
        "destinationIndex='0' channel='0'/></connections></Root>",
        "<Root><connections cCount='1'><c0 sourceType='2' sourceIndex='0' destinationType='1' destinationIndex='0' "
        "channel='0'/></connections></Root>",
        "<Root><connections cCount='1'><c0 sourceType='0' sourceIndex='-2' destinationType='1' destinationIndex='0' "
        "channel='0'/></connections></Root>",
        "<Root><connections cCount='1'><c0 sourceType='0' sourceIndex='0' destinationType='1' destinationIndex='0' "
        "channel='17'/></connections></Root>",
    };
    for (const char *text : stored)
        for (bool differential : {false, true}) {
            // Each attempt gets a new table, so a change made by one refused read cannot be hidden
            // by, or blamed on, the next.
            CMIDIRoutingTable table = Table({{0, 0, 1, 0, 0}});
            EXPECT_FALSE(table.DeSerializeFrom(*Document(text, differential))) << text;
            EXPECT_EQ((List{{0, 0, 1, 0, 0}}), ListOf(table)) << text;
        }
}

} // namespace MIDIRoutingTableTest
