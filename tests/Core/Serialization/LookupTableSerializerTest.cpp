/*
 * Checks how lookup tables are written to a data stream and read back, for nearest, linear and
 * spline tables of float and double. One group sends whole tables through XML and compares every
 * stored node; the other builds streams by hand, full or differential, and reads them into a table
 * that already has contents. Those starting contents matter, because the tests check what a read
 * replaces and what it must leave alone.
 */
#include "Wexel/Core/Serialization/LookupTableSerializer.h"

#include "Support/LookupTables.h"
#include "Support/XmlRoundTrip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace LookupTableSerializerTest {

using namespace Wexel::Core;
using namespace Wexel::Serialization;
using namespace LookupTableTest;
using XmlTest::Document;

namespace {

// The casts keep the arithmetic in T, so a float table is filled with float results. As 0.1 has no
// exact binary form, the nodes exercise the full precision of the type.
template <class T> T Wave(T x) {
    return x * x * x - T(2) * x + T(0.1);
}

template <class Table> bool Read(Table &table, const XmlTest::CXmlDataObject &xml) {
    TLookupTableDeSerializer<Table> reader(table);
    return xml.ReadObject("object", reader);
}

// The target starts with another count, another range and no function, so a field the reader
// skipped would show up. Comparisons are exact, without tolerance.
template <class Table> void ExpectRoundTrip() {
    typedef typename Table::ValueType T;
    const Table source(17, &Wave<T>, T(-1.5), T(2.25));
    Table target(3, nullptr, T(5), T(6));
    TLookupTableDeSerializer<Table> reader(target);
    ASSERT_TRUE(XmlTest::RoundTrip(TLookupTableSerializer<Table>(source), reader));
    EXPECT_EQ(17, target.GetCount());
    EXPECT_EQ(source.GetMin(), target.GetMin());
    EXPECT_EQ(source.GetMax(), target.GetMax());
    EXPECT_EQ(source.GetFactor(), target.GetFactor());
    EXPECT_EQ(Storage(source), Storage(target));
    // Sweeps past both ends of the range -1.5 to 2.25, so lookups outside the table are compared
    // too.
    for (T x = T(-2); x < T(3); x += T(0.01))
        ASSERT_EQ(source.GetValue(x), target.GetValue(x)) << x;
}

// A failed ASSERT leaves only the helper, so the remaining kinds are still tested.
TEST(LookupTableSerializer, EveryTableKindRoundTripsThroughXml) {
    ExpectRoundTrip<FloatNearest>();
    ExpectRoundTrip<FloatLinear>();
    ExpectRoundTrip<FloatSpline>();
    ExpectRoundTrip<DoubleNearest>();
    ExpectRoundTrip<DoubleLinear>();
    ExpectRoundTrip<DoubleSpline>();
}

TEST(LookupTableSerializer, StoresRangeInTheValueTypeAndNodesAsLittleEndianBinary) {
    const float values[] = {1.0f, -2.5f, 3.25f};
    FloatSpline table(0, nullptr, -1.0f, 1.0f);
    table.SetValues(values, 3);
    XmlTest::CXmlDataObject xml("Root", 0);
    ASSERT_TRUE(xml.WriteObject("object", TLookupTableSerializer<FloatSpline>(table)));
    auto loaded = XmlTest::Reload(xml);
    // Reads the raw fields instead of using the table reader, which pins the stored names and
    // types independently of it.
    struct Probe : IDeSerialize {
        float min = 0, max = 0;
        int count = 0;
        std::vector<unsigned char> bytes;
        bool DeSerializeFrom(const IReadDataStream &s) override {
            void *data = nullptr;
            size_t size = 0;
            const bool ok = s.ReadFloat("min", &min) && s.ReadFloat("max", &max) && s.ReadInt("valuesCount", &count) &&
                            s.ReadBinary("values", &data, &size);
            // The buffer belongs to the caller, so it is copied and then freed. If an earlier read
            // fails, the chain stops with data null and size 0, which gives an empty vector and a
            // harmless delete[].
            bytes.assign(static_cast<unsigned char *>(data), static_cast<unsigned char *>(data) + size);
            delete[] static_cast<char *>(data);
            return ok;
        }
    } probe;
    ASSERT_TRUE(loaded->ReadObject("object", probe));
    EXPECT_EQ(-1.0f, probe.min);
    EXPECT_EQ(1.0f, probe.max);
    EXPECT_EQ(3, probe.count);
    // Twelve bytes are three floats of four bytes each: the extra end nodes a spline table keeps
    // in memory are not written.
    const std::vector<unsigned char> expected = {0x00, 0x00, 0x80, 0x3f, 0x00, 0x00,
                                                 0x20, 0xc0, 0x00, 0x00, 0x50, 0x40};
    EXPECT_EQ(expected, probe.bytes);
}

// A table read from a stream either takes a complete, consistent stored form or stays as it was.
TEST(LookupTableSerializer, InconsistentStoredFormsLeaveTheTableAsItWas) {
    const double three[] = {1, 2, 3};
    const struct {
        const char *name;
        bool differential;
        std::function<bool(XmlTest::IWriteDataStream &)> write;
    } cases[] = {
        {"values of the wrong size", false,
         [&](XmlTest::IWriteDataStream &s) {
             // Four doubles need 32 bytes, but the three written here give 24.
             return s.WriteDouble("min", 0) && s.WriteDouble("max", 1) && s.WriteInt("valuesCount", 4) &&
                    s.WriteBinary("values", three, sizeof three);
         }},
        {"values missing from a full stream", false,
         [](XmlTest::IWriteDataStream &s) {
             return s.WriteDouble("min", 0) && s.WriteDouble("max", 1) && s.WriteInt("valuesCount", 4);
         }},
        {"negative count", false,
         [](XmlTest::IWriteDataStream &s) {
             return s.WriteDouble("min", 0) && s.WriteDouble("max", 1) && s.WriteInt("valuesCount", -1) &&
                    s.WriteBinary("values", nullptr, 0);
         }},
        {"count changed without values on a differential stream", true,
         [](XmlTest::IWriteDataStream &s) { return s.WriteInt("valuesCount", 9); }},
        {"values of the wrong size on a differential stream", true,
         [&](XmlTest::IWriteDataStream &s) { return s.WriteBinary("values", three, sizeof three - 1); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh table. Its minimum of -1 differs from the 0 in the full streams,
        // so a range taken over before the values were checked would be noticed.
        DoubleLinear table(5, &Wave<double>, -1.0, 1.0);
        const std::vector<double> before = Storage(table);
        EXPECT_FALSE(Read(table, *Document(c.write, c.differential)));
        EXPECT_EQ(5, table.GetCount());
        EXPECT_EQ(-1.0, table.GetMin());
        EXPECT_EQ(1.0, table.GetMax());
        EXPECT_EQ(before, Storage(table));
    }
}

TEST(LookupTableSerializer, FullStreamResetsAMissingRangeEndToZero) {
    const double values[] = {4, 5, 6};
    DoubleNearest table(2, nullptr, 7.0, 8.0);
    // A false result does not mean an untouched table here: the values and the maximum are taken,
    // and the missing minimum becomes 0 instead of keeping 7. Three nodes over 0 to 2 lie 1 apart,
    // so the lookup at 1.0 hits the middle node, 5.
    EXPECT_FALSE(Read(table, *Document([&](XmlTest::IWriteDataStream &s) {
                          return s.WriteDouble("max", 2) && s.WriteInt("valuesCount", 3) &&
                                 s.WriteBinary("values", values, sizeof values);
                      })));
    EXPECT_EQ(0.0, table.GetMin());
    EXPECT_EQ(2.0, table.GetMax());
    EXPECT_EQ((std::vector<double>{4, 5, 6}), Storage(table));
    EXPECT_EQ(5.0, table.GetValue(1.0));
}

TEST(LookupTableSerializer, DifferentialStreamKeepsWhatItDoesNotHold) {
    DoubleSpline table(4, &Wave<double>, 0.0, 3.0);
    const std::vector<double> before = Storage(table);
    // A differential stream that holds nothing is a valid read that changes nothing.
    EXPECT_TRUE(Read(table, *Document([](XmlTest::IWriteDataStream &) { return true; }, true)));
    EXPECT_EQ(before, Storage(table));
    EXPECT_EQ(0.0, table.GetMin());
    EXPECT_EQ(3.0, table.GetMax());

    // Moving only the maximum keeps the nodes and stretches them over the new range, so the factor
    // must be worked out again: 3 intervals over 6 give 0.5, where they gave 1 over 3.
    EXPECT_TRUE(Read(table, *Document([](XmlTest::IWriteDataStream &s) { return s.WriteDouble("max", 6.0); }, true)));
    EXPECT_EQ(6.0, table.GetMax());
    EXPECT_EQ(0.5, table.GetFactor());
    EXPECT_EQ(before, Storage(table));

    const double values[] = {1, 2};
    EXPECT_TRUE(Read(table, *Document(
                                [&](XmlTest::IWriteDataStream &s) {
                                    return s.WriteInt("valuesCount", 2) &&
                                           s.WriteBinary("values", values, sizeof values);
                                },
                                true)));
    // The spline storage repeats the first node once before the data and the last node twice after
    // it, so the two values take five places. These copies have to be rebuilt on reading.
    EXPECT_EQ((std::vector<double>{1, 1, 2, 2, 2}), Storage(table));
}

TEST(LookupTableSerializer, EmptyTableWritesZeroRangeAndNoValues) {
    const FloatLinear empty(0, nullptr, 0.0f, 0.0f);
    FloatLinear target(4, nullptr, 1.0f, 2.0f);
    TLookupTableDeSerializer<FloatLinear> reader(target);
    // An empty table is a valid stored form: the read succeeds, empties the four-node target, and
    // a lookup then gives 0.
    EXPECT_TRUE(XmlTest::RoundTrip(TLookupTableSerializer<FloatLinear>(empty), reader));
    EXPECT_EQ(0, target.GetCount());
    EXPECT_EQ(0.0f, target.GetValue(0.5f));
}

} // namespace

} // namespace LookupTableSerializerTest
