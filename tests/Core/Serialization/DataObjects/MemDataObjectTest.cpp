/*
 * Checks the in-memory keyed data object: values read back under the kind they were written with,
 * and whole objects can be stored, restored, copied and replayed. Two outputs are kept apart.
 * SerializeTo writes an item list, ItemsCount followed by ItemName<i> and Item<i> with a type and
 * raw bytes, while CopyTo writes the values under their own names. DeSerializeFrom takes the item
 * list back, drops what the target held before and keeps the readable items even when it returns
 * false. Both outputs go to memory objects and to XML objects, whose printed text shows the exact
 * layout.
 */
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

#include "Wexel/Core/Containers/NamedAttributes.h"

#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"

#include "Support/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace MemDataObjectTest {

using Wexel::Serialization::CMemDataObject;
using Wexel::Serialization::IDeSerialize;
using Wexel::Serialization::IReadDataStream;
using Wexel::Serialization::ISerialize;
using Wexel::Serialization::IWriteDataStream;

namespace {

using StreamTest::CWriter;
using StreamTest::ReadText;

// Reads through the nested object that Fill writes, so 440 shows that the child's own values
// survived and not merely its entry.
double Nested(const CMemDataObject &object) {
    return StreamTest::ReadNestedDouble(object, "filter", "freq");
}

// Writes five values, a number the round trip test checks against ItemsCount. The value of "big"
// is 2^33, which does not fit in 32 bits, so a path that narrows it would show.
void Fill(CMemDataObject &object) {
    object.WriteDouble("gain", 0.5);
    object.WriteInt("mode", 3);
    object.WriteInt64("big", std::int64_t(1) << 33);
    object.WriteString("name", "lead");
    object.WriteObject("filter", CWriter([](IWriteDataStream &s) { return s.WriteDouble("freq", 440.0); }));
}

} // namespace

// A name holds one value: the string written to "x" replaces the integer, whose kind can then no
// longer be read.
TEST(MemDataObject, ValuesAreReadOnlyWithTheKindAndWidthTheyWereWrittenWith) {
    CMemDataObject object;
    object.WriteInt("x", 1);
    object.WriteString("x", "one");
    // 9 is a marker, since a failed read must leave the caller's variable as it was.
    std::int32_t i = 9;
    EXPECT_FALSE(object.ReadInt("x", &i));
    EXPECT_EQ(9, i);
    EXPECT_EQ("one", ReadText(object, "x"));

    // 5 would fit in 32 bits, yet ReadInt refuses it: the kind of the write decides, not the size
    // of the number.
    object.WriteInt64("wide", 5);
    EXPECT_FALSE(object.ReadInt("wide", &i));
    std::int64_t l = 0;
    EXPECT_TRUE(object.ReadInt64("wide", &l));
    EXPECT_EQ(5, l);

    // Removing a name that was not there counts as success.
    EXPECT_TRUE(object.Remove("never"));
    EXPECT_FALSE(object.Contains("never"));
    EXPECT_FALSE(object.IsDifferential());
}

TEST(MemDataObject, StoredFormRoundTripsEveryValue) {
    CMemDataObject source;
    Fill(source);
    CMemDataObject stored;
    ASSERT_TRUE(source.SerializeTo(stored));
    // The count is stored as a 64-bit integer, so it has to be read with ReadInt64.
    std::int64_t count = 0;
    EXPECT_TRUE(stored.ReadInt64("ItemsCount", &count));
    EXPECT_EQ(5, count);

    CMemDataObject restored;
    // This value is not part of the stored form and must be gone afterwards: restoring replaces
    // the content instead of merging into it.
    restored.WriteInt("stale", 1);
    ASSERT_TRUE(restored.DeSerializeFrom(stored));
    EXPECT_FALSE(restored.Contains("stale"));
    double gain = 0;
    std::int64_t big = 0;
    EXPECT_TRUE(restored.ReadDouble("gain", &gain));
    EXPECT_EQ(0.5, gain);
    EXPECT_TRUE(restored.ReadInt64("big", &big));
    EXPECT_EQ(std::int64_t(1) << 33, big);
    EXPECT_EQ("lead", ReadText(restored, "name"));
    EXPECT_EQ(440.0, Nested(restored));
}

TEST(MemDataObject, EmptyObjectStoresOnlyItsCount) {
    CMemDataObject stored;
    ASSERT_TRUE(CMemDataObject().SerializeTo(stored));
    std::int64_t count = -1;
    EXPECT_TRUE(stored.ReadInt64("ItemsCount", &count));
    // The count is written even when it is 0. That lets a reader tell an empty object from a
    // stream that holds no stored form.
    EXPECT_EQ(0, count);
    EXPECT_FALSE(stored.Contains("ItemName0"));

    CMemDataObject restored;
    restored.WriteInt("x", 1);
    // The source here has no ItemsCount at all, so the restore fails, but the target is still
    // emptied. Callers cannot count on their old values after a false result.
    EXPECT_FALSE(restored.DeSerializeFrom(CMemDataObject()));
    EXPECT_FALSE(restored.Contains("x"));
}

TEST(MemDataObject, DamagedItemsAreDroppedAndTheFirstOfTwoNamesWins) {
    CMemDataObject item;
    // Type 2 is the tag under which ReadInt finds the value again. The four bytes are the integer
    // with its lowest byte first, so 07 00 00 00 reads as 7. The length is passed separately
    // because the data contains zero bytes.
    item.WriteInt("type", 2);
    item.WriteBinary("value", "\x07\0\0\0", 4);
    CMemDataObject other;
    other.WriteInt("type", 2);
    other.WriteBinary("value", "\x08\0\0\0", 4);

    CMemDataObject stored;
    // A count far beyond the items held must not keep the reader going.
    stored.WriteInt64("ItemsCount", std::int64_t(1) << 62);
    // CopyTo places "type" and "value" directly inside Item<i>, where the reader looks for them;
    // SerializeTo would wrap them in a second item list. The writer refers to the item by
    // reference, so the item must outlive the WriteObject call.
    auto copyItem = [](const CMemDataObject &from) {
        return CWriter([&from](IWriteDataStream &s) { return from.CopyTo(s); });
    };
    stored.WriteString("ItemName0", "x");
    stored.WriteObject("Item0", copyItem(item));
    stored.WriteString("ItemName1", "x");
    stored.WriteObject("Item1", copyItem(other));
    stored.WriteString("ItemName2", "truncated");
    // This item has a type but no value, so it cannot be rebuilt and is dropped.
    stored.WriteObject("Item2", CWriter([](IWriteDataStream &s) { return s.WriteInt("type", 4); }));
    stored.WriteString("ItemName3", "y");
    stored.WriteObject("Item3", copyItem(other));

    CMemDataObject restored;
    // The result is false, yet "y", which comes after the truncated item, is still restored: a bad
    // item is skipped and does not end the reading.
    EXPECT_FALSE(restored.DeSerializeFrom(stored));
    std::int32_t x = 0, y = 0;
    EXPECT_TRUE(restored.ReadInt("x", &x));
    // Items 0 and 1 are both named "x" with the values 7 and 8, and the earlier one is kept.
    EXPECT_EQ(7, x);
    EXPECT_FALSE(restored.Contains("truncated"));
    EXPECT_TRUE(restored.ReadInt("y", &y));
    EXPECT_EQ(8, y);
}

TEST(MemDataObject, CopiesAndReplaysHoldTheirOwnValues) {
    CMemDataObject source;
    Fill(source);
    CMemDataObject copy(source);
    // Changing the copy must not reach the source, which still has to give 0.5 below.
    copy.WriteDouble("gain", 1.0);
    double gain = 0;
    source.ReadDouble("gain", &gain);
    EXPECT_EQ(0.5, gain);
    EXPECT_EQ(440.0, Nested(copy));

    CMemDataObject assigned;
    // Assignment replaces the whole content, so a name missing from the source disappears from the
    // target.
    assigned.WriteInt("stale", 1);
    assigned = source;
    EXPECT_FALSE(assigned.Contains("stale"));
    EXPECT_EQ("lead", ReadText(assigned, "name"));

    CMemDataObject withNull;
    // A null string is a value of its own, different from an empty one, and has to survive copying
    // both at the top level and inside a child.
    withNull.WriteString("text", nullptr);
    withNull.WriteObject("child", CWriter([](IWriteDataStream &s) { return s.WriteString("text", nullptr); }));
    const CMemDataObject nullCopy(withNull);
    EXPECT_EQ("<null>", ReadText(nullCopy, "text"));
    // The temporary unique_ptr lives until the end of the full expression, so the reader it owns
    // exists for the whole ReadObject call.
    EXPECT_TRUE(nullCopy.ReadObject("child", *std::make_unique<StreamTest::CReader>([](const IReadDataStream &s) {
                                        return ReadText(s, "text") == "<null>";
                                    })));

    CMemDataObject replayed;
    // CopyTo repeats the writes under the original names, so the target can be read like the
    // source, without DeSerializeFrom in between.
    EXPECT_TRUE(source.CopyTo(replayed));
    std::int32_t mode = 0;
    EXPECT_TRUE(replayed.ReadInt("mode", &mode));
    EXPECT_EQ(3, mode);
    EXPECT_EQ(440.0, Nested(replayed));
}

// Assigning an object one of its own nested objects: the nested object goes with the values it replaces.
TEST(MemDataObject, AssignmentFromItsOwnNestedObjectTakesTheNestedValues) {
    CMemDataObject outer;
    outer.WriteInt("stale", 1);
    outer.WriteObject(
        "child", CWriter([](IWriteDataStream &s) { return s.WriteInt("v", 3) && s.WriteString("name", "inner"); }));
    EXPECT_TRUE(outer.ReadObject("child", *std::make_unique<StreamTest::CReader>([&outer](const IReadDataStream &s) {
                                     // The right-hand side belongs to the object being assigned.
                                     // The assignment has to secure the nested values before it
                                     // releases the old ones, or it would read from a destroyed
                                     // child. The reference form of dynamic_cast throws if the
                                     // nested stream is of another type.
                                     outer = dynamic_cast<const CMemDataObject &>(s);
                                     return true;
                                 })));
    EXPECT_FALSE(outer.Contains("stale"));
    // The child's values now stand at the top level, and the entry that held them is gone.
    EXPECT_FALSE(outer.Contains("child"));
    std::int32_t v = 0;
    EXPECT_TRUE(outer.ReadInt("v", &v));
    EXPECT_EQ(3, v);
    EXPECT_EQ("inner", ReadText(outer, "name"));
}

namespace {

using StreamTest::CAllKinds;
using StreamTest::CReader;
using StreamTest::TakeBytes;
using StreamTest::TakeText;
using Wexel::Serialization::CXmlDataObject;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// EXPECT_TRUE is used because the ASSERT macros of gtest return without a value and do not compile
// in a function that returns a string.
std::string SaveToText(const CXmlDataObject &xml) {
    char *text = nullptr;
    EXPECT_TRUE(xml.SaveToText(&text));
    return TakeText(text);
}

// Every read of one name, each with an output seeded with a marker value.
struct CReadAll {
    // The numeric markers differ from the 7 that the test writes, so an output touched by a failed
    // read can be noticed.
    std::int32_t i = -5;
    std::int64_t i64 = -6;
    float f = -7;
    double d = -8;
    bool b = true;
    char *text = nullptr;
    void *data = nullptr;
    std::size_t size = 99;
    bool objectCalled = false;

    // Which reads succeed, as a string of letters: i, l (int64), f, d, b, s, x (binary), o.
    std::string Run(const IReadDataStream &s, const char *name) {
        std::string succeeded;
        // The assignment yields true, so the callback records that it ran and reports success in
        // one expression.
        CReader reader([&](const IReadDataStream &) { return objectCalled = true; });
        if (s.ReadInt(name, &i))
            succeeded += 'i';
        if (s.ReadInt64(name, &i64))
            succeeded += 'l';
        if (s.ReadFloat(name, &f))
            succeeded += 'f';
        if (s.ReadDouble(name, &d))
            succeeded += 'd';
        if (s.ReadBool(name, &b))
            succeeded += 'b';
        if (s.ReadString(name, &text))
            succeeded += 's';
        if (s.ReadBinary(name, &data, &size))
            succeeded += 'x';
        if (s.ReadObject(name, reader))
            succeeded += 'o';
        // These calls are also made when the reads failed and the pointers are still null.
        TakeText(text);
        TakeBytes(data, 0);
        return succeeded;
    }
};

} // namespace

// The numeric cases write the same 7, so nothing but the kind can decide which read succeeds. The
// first case uses another name and expects no read to succeed.
TEST(MemDataObject, ValuesReadBackOnlyAsTheKindWritten) {
    StreamTest::CWriter child([](IWriteDataStream &c) { return c.WriteInt("x", 1); });
    const unsigned char bytes[] = {1, 2};
    const struct {
        std::function<bool(IWriteDataStream &)> write;
        const char *reads;
    } cases[] = {
        {[](IWriteDataStream &s) { return s.WriteInt("other", 7); }, ""},
        {[](IWriteDataStream &s) { return s.WriteInt("v", 7); }, "i"},
        {[](IWriteDataStream &s) { return s.WriteInt64("v", 7); }, "l"},
        {[](IWriteDataStream &s) { return s.WriteFloat("v", 7); }, "f"},
        {[](IWriteDataStream &s) { return s.WriteDouble("v", 7); }, "d"},
        {[](IWriteDataStream &s) { return s.WriteBool("v", true); }, "b"},
        {[](IWriteDataStream &s) { return s.WriteString("v", "7"); }, "s"},
        {[&](IWriteDataStream &s) { return s.WriteBinary("v", bytes, sizeof bytes); }, "x"},
        {[&](IWriteDataStream &s) { return s.WriteObject("v", child); }, "o"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reads);
        CMemDataObject mem;
        ASSERT_TRUE(c.write(mem));
        CReadAll read;
        EXPECT_EQ(c.reads, read.Run(mem, "v"));
        // Outputs of the failed reads keep their markers.
        if (std::string(c.reads) != "i") {
            EXPECT_EQ(-5, read.i);
        }
        if (std::string(c.reads) != "d") {
            EXPECT_EQ(-8, read.d);
        }
        if (std::string(c.reads) != "x") {
            EXPECT_EQ(99u, read.size);
        }
        // The callback of an object read may run only when an object is stored under the name.
        EXPECT_EQ(std::string(c.reads) == "o", read.objectCalled);
    }
}

TEST(MemDataObject, FailingNestedSourceFailsTheWriteAndStoresNothing) {
    CMemDataObject mem;
    // The integer already under "o" is lost as well: a failed WriteObject does not bring back the
    // earlier value.
    mem.WriteInt("o", 1);
    StreamTest::CWriter failing([](IWriteDataStream &c) {
        c.WriteInt("x", 1);
        return false;
    });
    EXPECT_FALSE(mem.WriteObject("o", failing));
    EXPECT_FALSE(mem.Contains("o"));
}

TEST(MemDataObject, StoredFormListsItemsWithTheirBuffers) {
    CMemDataObject empty;
    CXmlDataObject emptyXml("R", 0);
    EXPECT_TRUE(empty.SerializeTo(emptyXml));
    EXPECT_EQ(kDeclaration + "<R ItemsCount=\"0\"/>", SaveToText(emptyXml));

    CMemDataObject mem;
    mem.WriteDouble("gain", 0.5);
    CXmlDataObject xml("R", 0);
    // The object acts as the source of a nested write, so its item list lands inside <state>. The
    // double is stored as its bytes in base64, not as decimal text.
    EXPECT_TRUE(xml.WriteObject("state", mem));
    EXPECT_EQ(kDeclaration + "<R><state ItemsCount=\"1\" ItemName0=\"gain\"><Item0 type=\"4\" value=\"AAAAAAAA4D8=\"/>"
                             "</state></R>",
              SaveToText(xml));
}

TEST(MemDataObject, ReplayWritesEachValueWithTheWriteOfItsKind) {
    CMemDataObject mem;
    mem.WriteDouble("gain", 0.5);
    CXmlDataObject xml("R", 0);
    // Compare this with the stored form above: the replay gives a plain gain="0.5", with no count,
    // type or item elements.
    ASSERT_TRUE(mem.CopyTo(xml));
    EXPECT_EQ(kDeclaration + "<R gain=\"0.5\"/>", SaveToText(xml));
}

TEST(MemDataObject, StoredFormReadsBackThroughDocuments) {
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        const CAllKinds written = CAllKinds::Sample(variant);
        CMemDataObject mem;
        ASSERT_TRUE(written.SerializeTo(mem));

        CXmlDataObject xml("R", 0);
        ASSERT_TRUE(xml.WriteObject("state", mem));
        // A second document is loaded from the printed text, so nothing can pass from writer to
        // reader except through that text.
        CXmlDataObject loaded("R", 0);
        const std::string text = SaveToText(xml);
        ASSERT_TRUE(loaded.LoadFromText(text.c_str(), text.size()));
        CMemDataObject restored;
        restored.WriteInt("stale", 1);
        ASSERT_TRUE(loaded.ReadObject("state", restored));
        EXPECT_FALSE(restored.Contains("stale"));

        CAllKinds read;
        EXPECT_TRUE(read.DeSerializeFrom(restored));
        EXPECT_TRUE(read == written);
    }
}

// A repeated name is no error and the first value stays. A missing name, an undecodable value or a
// missing item makes the result false, and the other items are kept: without ItemName1 the third
// case still gives "a=1 c=3". The huge count of the last case must end at the first missing item.
TEST(MemDataObject, DamagedStoredFormsKeepWhatCouldBeRead) {
    const struct {
        const char *document;
        bool result;
        const char *names;
    } cases[] = {
        {"<R/>", false, ""},
        {"<R ItemsCount=\"2\" ItemName0=\"a\" ItemName1=\"a\"><Item0 type=\"2\" value=\"AQAAAA==\"/>"
         "<Item1 type=\"2\" value=\"AgAAAA==\"/></R>",
         true, "a=1"},
        {"<R ItemsCount=\"3\" ItemName0=\"a\" ItemName2=\"c\"><Item0 type=\"2\" value=\"AQAAAA==\"/>"
         "<Item1 type=\"2\" value=\"AgAAAA==\"/><Item2 type=\"2\" value=\"AwAAAA==\"/></R>",
         false, "a=1 c=3"},
        {"<R ItemsCount=\"2\" ItemName0=\"a\" ItemName1=\"b\"><Item0 type=\"2\" value=\"AQAAAA==\"/>"
         "<Item1 type=\"2\" value=\"#bad\"/></R>",
         false, "a=1"},
        {"<R ItemsCount=\"9000000000000000000\" ItemName0=\"a\"><Item0 type=\"2\" value=\"AQAAAA==\"/></R>", false,
         "a=1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document);
        CXmlDataObject xml("R", 0);
        ASSERT_TRUE(xml.LoadFromText(c.document, std::strlen(c.document)));
        CMemDataObject mem;
        // No case expects "stale" in its names, so this also checks that the old content goes when
        // the count is missing.
        mem.WriteInt("stale", 0);
        EXPECT_EQ(c.result, mem.DeSerializeFrom(xml));
        std::string names;
        for (const char *name : {"a", "b", "c", "stale"}) {
            std::int32_t value = 0;
            if (mem.ReadInt(name, &value))
                names += std::string(names.empty() ? "" : " ") + name + "=" + std::to_string(value);
        }
        EXPECT_EQ(c.names, names);
    }
}

TEST(MemDataObject, EmptyObjectMakesEveryReadMiss) {
    const CMemDataObject empty;
    // The target starts from a filled sample, so a read that reset its output on a miss would be
    // noticed.
    CAllKinds defaults = CAllKinds::Sample(2);
    EXPECT_FALSE(defaults.DeSerializeFrom(empty));
    EXPECT_TRUE(defaults == CAllKinds::Sample(2));
    EXPECT_FALSE(empty.IsDifferential());
}

TEST(MemDataObject, ContextAttributesReachNestedObjectsAndCopies) {
    Wexel::Containers::CNamedAttributes context;
    context.SetValue("ApplicativeContext", "Undo");
    // The object hands out the very address it was given, so the attributes must outlive the
    // object and its copies.
    CMemDataObject mem(&context);
    const void *written = nullptr;
    StreamTest::CWriter child([&](IWriteDataStream &s) {
        written = s.GetAttributes();
        return s.WriteInt("x", 1);
    });
    ASSERT_TRUE(mem.WriteObject("o", child));
    const void *read = nullptr;
    CReader reader([&](const IReadDataStream &s) {
        read = s.GetAttributes();
        return true;
    });
    // The child is read from a copy, which shows that copying carries the attributes down to
    // nested objects too.
    const CMemDataObject copy(mem);
    ASSERT_TRUE(copy.ReadObject("o", reader));
    EXPECT_EQ(&context, written);
    EXPECT_EQ(&context, read);
    EXPECT_EQ(&context, copy.GetAttributes());
}

} // namespace MemDataObjectTest
