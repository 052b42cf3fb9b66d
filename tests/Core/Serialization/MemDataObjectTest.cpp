/*
 * Checks an in-memory data object by writing values under names and reading them back. The stored
 * form written by SerializeTo is a count plus numbered name and item pairs, and DeSerializeFrom
 * rebuilds an object from those pairs. CopyTo instead replays the values under their own names.
 * Fill supplies the shared sample, while Text and Nested turn reads into plain values that can be
 * compared.
 */
#include "Wexel/Core/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using Wexel::Serialization::CMemDataObject;
using Wexel::Serialization::IDeSerialize;
using Wexel::Serialization::IReadDataStream;
using Wexel::Serialization::ISerialize;
using Wexel::Serialization::IWriteDataStream;

namespace {

struct CWriter : ISerialize {
    explicit CWriter(std::function<bool(IWriteDataStream &)> write) : write(std::move(write)) {}
    bool SerializeTo(IWriteDataStream &stream) const override { return write(stream); }
    std::function<bool(IWriteDataStream &)> write;
};

// A successful ReadString hands over a new[] array, so the text is copied and the array deleted
// here. The two markers keep a failed read apart from a null string.
std::string Text(const IReadDataStream &stream, const char *name) {
    char *text = nullptr;
    if (!stream.ReadString(name, &text))
        return "<missing>";
    std::string result = text ? text : "<null>";
    delete[] text;
    return result;
}

// The result of ReadObject is ignored because a failed read leaves value at -1, which no test
// writes as a frequency.
double Nested(const CMemDataObject &object) {
    struct SReader : IDeSerialize {
        double value = -1;
        bool DeSerializeFrom(const IReadDataStream &stream) override { return stream.ReadDouble("freq", &value); }
    } reader;
    object.ReadObject("filter", reader);
    return reader.value;
}

// Writes five entries, the number the round-trip test expects in ItemsCount. The value of "big" is
// 8589934592, too large for 32 bits, so a narrowed copy would show up.
void Fill(CMemDataObject &object) {
    object.WriteDouble("gain", 0.5);
    object.WriteInt("mode", 3);
    object.WriteInt64("big", std::int64_t(1) << 33);
    object.WriteString("name", "lead");
    object.WriteObject("filter", CWriter([](IWriteDataStream &s) { return s.WriteDouble("freq", 440.0); }));
}

} // namespace

TEST(MemDataObject, ValuesAreReadOnlyWithTheKindAndWidthTheyWereWrittenWith) {
    CMemDataObject object;
    // The second write under "x" replaces the first together with its kind, so the integer read
    // fails and leaves i at 9.
    object.WriteInt("x", 1);
    object.WriteString("x", "one");
    std::int32_t i = 9;
    EXPECT_FALSE(object.ReadInt("x", &i));
    EXPECT_EQ(9, i);
    EXPECT_EQ("one", Text(object, "x"));

    // The value 5 would fit in 32 bits, yet ReadInt still refuses it: the width written decides,
    // not the size of the number.
    object.WriteInt64("wide", 5);
    EXPECT_FALSE(object.ReadInt("wide", &i));
    std::int64_t l = 0;
    EXPECT_TRUE(object.ReadInt64("wide", &l));
    EXPECT_EQ(5, l);

    EXPECT_TRUE(object.Remove("never"));
    EXPECT_FALSE(object.Contains("never"));
    EXPECT_FALSE(object.IsDifferential());
}

TEST(MemDataObject, StoredFormRoundTripsEveryValue) {
    CMemDataObject source;
    Fill(source);
    CMemDataObject stored;
    ASSERT_TRUE(source.SerializeTo(stored));
    std::int64_t count = 0;
    EXPECT_TRUE(stored.ReadInt64("ItemsCount", &count));
    EXPECT_EQ(5, count);

    CMemDataObject restored;
    // Reading replaces the whole content, so this entry has to be gone afterwards.
    restored.WriteInt("stale", 1);
    ASSERT_TRUE(restored.DeSerializeFrom(stored));
    EXPECT_FALSE(restored.Contains("stale"));
    double gain = 0;
    std::int64_t big = 0;
    EXPECT_TRUE(restored.ReadDouble("gain", &gain));
    EXPECT_EQ(0.5, gain);
    EXPECT_TRUE(restored.ReadInt64("big", &big));
    EXPECT_EQ(std::int64_t(1) << 33, big);
    EXPECT_EQ("lead", Text(restored, "name"));
    EXPECT_EQ(440.0, Nested(restored));
}

TEST(MemDataObject, EmptyObjectStoresOnlyItsCount) {
    CMemDataObject stored;
    ASSERT_TRUE(CMemDataObject().SerializeTo(stored));
    std::int64_t count = -1;
    EXPECT_TRUE(stored.ReadInt64("ItemsCount", &count));
    EXPECT_EQ(0, count);
    EXPECT_FALSE(stored.Contains("ItemName0"));

    CMemDataObject restored;
    restored.WriteInt("x", 1);
    // The source has no ItemsCount, so the read fails, but the target is emptied all the same.
    EXPECT_FALSE(restored.DeSerializeFrom(CMemDataObject()));
    EXPECT_FALSE(restored.Contains("x"));
}

TEST(MemDataObject, DamagedItemsAreDroppedAndTheFirstOfTwoNamesWins) {
    CMemDataObject item;
    item.WriteInt("type", 2);
    // The length is passed explicitly because the bytes contain zeros. Read back through ReadInt,
    // this item gives 7 and the other one 8.
    item.WriteBinary("value", "\x07\0\0\0", 4);
    CMemDataObject other;
    other.WriteInt("type", 2);
    other.WriteBinary("value", "\x08\0\0\0", 4);

    CMemDataObject stored;
    // A count far beyond the items held must not keep the reader going.
    stored.WriteInt64("ItemsCount", std::int64_t(1) << 62);
    // The writer keeps only a reference to the item, which must therefore outlive the WriteObject
    // call.
    auto copyItem = [](const CMemDataObject &from) {
        return CWriter([&from](IWriteDataStream &s) { return from.CopyTo(s); });
    };
    stored.WriteString("ItemName0", "x");
    stored.WriteObject("Item0", copyItem(item));
    stored.WriteString("ItemName1", "x");
    stored.WriteObject("Item1", copyItem(other));
    stored.WriteString("ItemName2", "truncated");
    // This item has a type but no value. It is dropped, and reading still goes on to the next
    // item, "y".
    stored.WriteObject("Item2", CWriter([](IWriteDataStream &s) { return s.WriteInt("type", 4); }));
    stored.WriteString("ItemName3", "y");
    stored.WriteObject("Item3", copyItem(other));

    CMemDataObject restored;
    // False does not mean that nothing was read: "x" and "y" are restored as well.
    EXPECT_FALSE(restored.DeSerializeFrom(stored));
    std::int32_t x = 0, y = 0;
    EXPECT_TRUE(restored.ReadInt("x", &x));
    EXPECT_EQ(7, x);
    EXPECT_FALSE(restored.Contains("truncated"));
    EXPECT_TRUE(restored.ReadInt("y", &y));
    EXPECT_EQ(8, y);
}

TEST(MemDataObject, CopiesAndReplaysHoldTheirOwnValues) {
    CMemDataObject source;
    Fill(source);
    CMemDataObject copy(source);
    // Changing the copy must leave the source at 0.5, so the two cannot share storage.
    copy.WriteDouble("gain", 1.0);
    double gain = 0;
    source.ReadDouble("gain", &gain);
    EXPECT_EQ(0.5, gain);
    EXPECT_EQ(440.0, Nested(copy));

    CMemDataObject assigned;
    assigned.WriteInt("stale", 1);
    assigned = source;
    EXPECT_FALSE(assigned.Contains("stale"));
    EXPECT_EQ("lead", Text(assigned, "name"));

    CMemDataObject replayed;
    EXPECT_TRUE(source.CopyTo(replayed));
    std::int32_t mode = 0;
    EXPECT_TRUE(replayed.ReadInt("mode", &mode));
    EXPECT_EQ(3, mode);
    EXPECT_EQ(440.0, Nested(replayed));
}
