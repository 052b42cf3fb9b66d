/*
 * Checks a buffer that holds one value of one kind at a time: what it gives back, how it replays
 * into a named stream and how it survives being stored and restored. A shared table pairs each
 * kind's write with its kind code and the one read that must succeed, and several tests loop over
 * it. SucceedingReads tries the reads of a holder in turn and returns the letters of those that
 * worked, so a wrong crossing between kinds shows up in the failure text. The target streams are
 * CMemDataObject instances, and nested objects go through callbacks wrapped in CWriter and
 * CReader.
 */
#include "Wexel/Core/Serialization/DataObjects/DataBuffer.h"

#include "Support/StreamTestSupport.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DataBufferTest {

using Wexel::Serialization::CDataBuffer;
using Wexel::Serialization::CMemDataObject;
using Wexel::Serialization::IDeSerialize;
using Wexel::Serialization::IReadDataStream;
using Wexel::Serialization::ISerialize;
using Wexel::Serialization::IWriteDataStream;

namespace {

using StreamTest::CReader;
using StreamTest::CWriter;

// The value named "v" of a stream, read like a buffer.
struct SNamedValue {
    // Held by reference, so the stream must outlive this wrapper. Offering the buffer's read names
    // without a value name is what lets SucceedingReads accept either one.
    const IReadDataStream &stream;
    bool ReadObject(IDeSerialize &target) const { return stream.ReadObject("v", target); }
    bool ReadBinary(void **data, std::size_t *size) const { return stream.ReadBinary("v", data, size); }
    bool ReadString(char **text) const { return stream.ReadString("v", text); }
    bool ReadDouble(double *value) const { return stream.ReadDouble("v", value); }
    bool ReadFloat(float *value) const { return stream.ReadFloat("v", value); }
    bool ReadInt64(std::int64_t *value) const { return stream.ReadInt64("v", value); }
    bool ReadInt(std::int32_t *value) const { return stream.ReadInt("v", value); }
    bool ReadBool(bool *value) const { return stream.ReadBool("v", value); }
};

// Which reads of a value succeed, as a string of letters: o object, b bytes, s text, d double, f float,
// l 64-bit integer, i 32-bit integer, t boolean.
template <class Holder> std::string SucceedingReads(const Holder &buffer) {
    // No read ends the attempt early, so a value that can be read in two ways gives two letters,
    // such as "li", and fails the comparison with its single expected letter.
    std::string reads;
    // Accepts a nested object without looking inside, so the letter o depends on the holder and
    // not on the contents.
    CReader reader([](const IReadDataStream &) { return true; });
    void *data = nullptr;
    std::size_t size = 0;
    char *text = nullptr;
    double d = 0;
    float f = 0;
    std::int64_t l = 0;
    std::int32_t i = 0;
    bool t = false;
    if (buffer.ReadObject(reader))
        reads += 'o';
    if (buffer.ReadBinary(&data, &size))
        reads += 'b';
    // The pointer starts as null, so this is harmless when the read failed without touching it. A
    // successful read hands over an array that the caller must free.
    delete[] static_cast<char *>(data);
    if (buffer.ReadString(&text))
        reads += 's';
    delete[] text;
    if (buffer.ReadDouble(&d))
        reads += 'd';
    if (buffer.ReadFloat(&f))
        reads += 'f';
    if (buffer.ReadInt64(&l))
        reads += 'l';
    if (buffer.ReadInt(&i))
        reads += 'i';
    if (buffer.ReadBool(&t))
        reads += 't';
    return reads;
}

std::vector<unsigned char> StoredBytes(const CMemDataObject &stored) {
    void *data = nullptr;
    std::size_t size = 0;
    // A failed read gives an empty vector, which a comparison with the expected non-empty bytes
    // reports as a mismatch.
    if (!stored.ReadBinary("value", &data, &size))
        return {};
    auto *bytes = static_cast<unsigned char *>(data);
    // The bytes are copied before the array is released, because the vector does not take over the
    // array.
    std::vector<unsigned char> result(bytes, bytes + size);
    delete[] bytes;
    return result;
}

struct SKindCase {
    const char *what;
    std::function<bool(CDataBuffer &)> write;
    int kind;
    const char *reads;
};

// The values are picked to be telling: -(1 << 40) does not fit into 32 bits, and the byte string
// has an explicit size of 2, which leaves out the literal's closing zero.
const SKindCase kKinds[] = {
    {"object",
     [](CDataBuffer &b) { return b.WriteObject(CWriter([](IWriteDataStream &s) { return s.WriteInt("x", 1); })); },
     CDataBuffer::kObject, "o"},
    {"bytes", [](CDataBuffer &b) { return b.WriteBinary("\x01\x02", 2); }, CDataBuffer::kBinary, "b"},
    {"text", [](CDataBuffer &b) { return b.WriteString("hello"); }, CDataBuffer::kText, "s"},
    {"double", [](CDataBuffer &b) { return b.WriteDouble(0.5); }, CDataBuffer::kDouble, "d"},
    {"float", [](CDataBuffer &b) { return b.WriteFloat(0.25f); }, CDataBuffer::kFloat, "f"},
    {"int64", [](CDataBuffer &b) { return b.WriteInt64(-(std::int64_t(1) << 40)); }, CDataBuffer::kInt64, "l"},
    {"int", [](CDataBuffer &b) { return b.WriteInt(7); }, CDataBuffer::kInt, "i"},
    {"bool", [](CDataBuffer &b) { return b.WriteBool(true); }, CDataBuffer::kBool, "t"},
};

} // namespace

TEST(DataBuffer, EachKindIsReadBackOnlyWithItsOwnRead) {
    for (const SKindCase &c : kKinds) {
        CDataBuffer buffer;
        ASSERT_TRUE(c.write(buffer)) << c.what;
        EXPECT_EQ(c.kind, buffer.GetKind()) << c.what;
        EXPECT_EQ(c.reads, SucceedingReads(buffer)) << c.what;
    }
    // A fresh buffer has no value, so not even the object or byte read may succeed.
    EXPECT_EQ("", SucceedingReads(CDataBuffer()));
}

TEST(DataBuffer, ValuesComeBackAndCompareByKindAndWidth) {
    CDataBuffer buffer;
    buffer.WriteInt(7);
    std::int32_t i = 0;
    EXPECT_TRUE(buffer.ReadInt(&i));
    EXPECT_EQ(7, i);
    EXPECT_TRUE(buffer.EqualsInt(7));
    EXPECT_FALSE(buffer.EqualsInt(8));
    // The number is equal but the width or kind is not, and no comparison converts between them.
    EXPECT_FALSE(buffer.EqualsInt64(7));
    EXPECT_FALSE(buffer.EqualsDouble(7));

    // A value other than zero makes it visible if a failed read writes to its target.
    std::int64_t untouched = 42;
    EXPECT_FALSE(buffer.ReadInt64(&untouched));
    EXPECT_EQ(42, untouched);

    buffer.WriteInt64(std::int64_t(1) << 40);
    std::int64_t l = 0;
    EXPECT_TRUE(buffer.ReadInt64(&l));
    EXPECT_EQ(std::int64_t(1) << 40, l);
    EXPECT_TRUE(buffer.EqualsInt64(std::int64_t(1) << 40));
    // The low 32 bits of 1 << 40 are all zero, so a comparison that cut the stored value down to
    // an int would wrongly match here.
    EXPECT_FALSE(buffer.EqualsInt(0));

    buffer.WriteDouble(-0.0);
    // The two zeros differ in their sign bit, so this passes only if the values are compared as
    // numbers and not byte by byte.
    EXPECT_TRUE(buffer.EqualsDouble(0.0));
    buffer.WriteFloat(1.5f);
    float f = 0;
    EXPECT_TRUE(buffer.ReadFloat(&f));
    EXPECT_EQ(1.5f, f);
    EXPECT_TRUE(buffer.EqualsFloat(1.5f));
    buffer.WriteBool(false);
    // Starts as the opposite of the stored value, so the check below proves that the read wrote
    // it.
    bool b = true;
    EXPECT_TRUE(buffer.ReadBool(&b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(buffer.EqualsBool(false));
    EXPECT_FALSE(buffer.EqualsBool(true));
}

TEST(DataBuffer, NullAndEmptyTextsStayApart) {
    CDataBuffer buffer;
    buffer.WriteString(nullptr);
    // A pointer that is neither null nor ever followed shows that reading a null text really
    // stores null and does not just leave the target alone.
    char *text = reinterpret_cast<char *>(1);
    EXPECT_TRUE(buffer.ReadString(&text));
    EXPECT_EQ(nullptr, text);
    EXPECT_TRUE(buffer.EqualsString(nullptr));
    EXPECT_FALSE(buffer.EqualsString(""));

    buffer.WriteString("");
    EXPECT_TRUE(buffer.ReadString(&text));
    // Empty text comes back as an allocated string holding only its end mark, which the caller
    // frees, whereas null text succeeds with nothing to free.
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("", text);
    delete[] text;
    EXPECT_TRUE(buffer.EqualsString(""));
    EXPECT_FALSE(buffer.EqualsString(nullptr));
    EXPECT_FALSE(buffer.EqualsString("x"));
}

TEST(DataBuffer, BytesComeBackThroughEveryBinaryRead) {
    CDataBuffer buffer;
    const unsigned char bytes[] = {9, 8, 7};
    buffer.WriteBinary(bytes, 3);
    EXPECT_TRUE(buffer.EqualsBinary(bytes, 3));
    EXPECT_FALSE(buffer.EqualsBinary(bytes, 2));

    // The int selects the overload that reports the size in an int instead of a size_t.
    int narrow = 0;
    void *data = nullptr;
    ASSERT_TRUE(buffer.ReadBinary(&data, &narrow));
    EXPECT_EQ(3, narrow);
    EXPECT_EQ(0, std::memcmp(data, bytes, 3));
    delete[] static_cast<unsigned char *>(data);

    std::size_t size = 0;
    // A null target asks for the size alone. The cast matters because it picks the overload that
    // fills a caller's memory, not the one that allocates.
    EXPECT_TRUE(buffer.ReadBinary(static_cast<void *>(nullptr), &size));
    EXPECT_EQ(3u, size);
    unsigned char small[2] = {0, 0};
    // The size is the capacity on the way in and the stored size on the way out. With room for 2
    // of 3 bytes the read fails, reports 3 and copies nothing, so a caller can retry with enough
    // room.
    size = 2;
    EXPECT_FALSE(buffer.ReadBinary(static_cast<void *>(small), &size));
    EXPECT_EQ(3u, size);
    EXPECT_EQ(0, small[0]);

    // A size of zero stores an empty byte string even though the pointer is valid, and it must
    // then equal a null pointer with size zero.
    buffer.WriteBinary(bytes, 0);
    unsigned char target[4] = {};
    size = 4;
    EXPECT_TRUE(buffer.ReadBinary(static_cast<void *>(target), &size));
    EXPECT_EQ(0u, size);
    EXPECT_TRUE(buffer.EqualsBinary(nullptr, 0));
    // The pointer still holds the address released earlier, so the null check below proves that
    // reading an empty byte string overwrites it.
    ASSERT_TRUE(buffer.ReadBinary(&data, &size));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0u, size);
}

TEST(DataBuffer, WriteToReplaysTheValueWithTheWriteOfItsKind) {
    for (const SKindCase &c : kKinds) {
        CDataBuffer buffer;
        c.write(buffer);
        CMemDataObject target;
        ASSERT_TRUE(buffer.WriteTo(target, "v")) << c.what;
        // The wrapper reads the replayed value by its name, so the same expected letter proves
        // that the kind was not changed on the way into the stream.
        EXPECT_EQ(c.reads, SucceedingReads(SNamedValue{target})) << c.what;
    }

    CDataBuffer nested;
    nested.WriteObject(
        CWriter([](IWriteDataStream &s) { return s.WriteDouble("gain", 0.5) && s.WriteInt("mode", 3); }));
    CMemDataObject target;
    ASSERT_TRUE(nested.WriteTo(target, "child"));
    double gain = 0;
    std::int32_t mode = 0;
    // ReadObject takes a non-const reference, which a temporary cannot bind to. Dereferencing the
    // unique_ptr gives an object that can be passed and that lives until the full expression ends.
    EXPECT_TRUE(target.ReadObject("child", *std::make_unique<CReader>([&](const IReadDataStream &s) {
                                      return s.ReadDouble("gain", &gain) && s.ReadInt("mode", &mode);
                                  })));
    EXPECT_EQ(0.5, gain);
    EXPECT_EQ(3, mode);
}

TEST(DataBuffer, WriteToRefusesAFreshBufferButReplaysAnEmptyByteString) {
    CMemDataObject target;
    EXPECT_FALSE(CDataBuffer().WriteTo(target, "fresh"));
    // A constructor argument of 4 does not count as a written value, so there is still nothing to
    // replay.
    EXPECT_FALSE(CDataBuffer(4).WriteTo(target, "sized"));
    EXPECT_FALSE(target.Contains("fresh"));
    EXPECT_FALSE(target.Contains("sized"));

    CDataBuffer empty;
    // Zero bytes written on purpose are a value, unlike a buffer that was never written, so the
    // name must appear in the target.
    empty.WriteBinary(nullptr, 0);
    EXPECT_TRUE(empty.WriteTo(target, "empty"));
    std::size_t size = 5;
    EXPECT_TRUE(target.ReadBinary("empty", static_cast<void *>(nullptr), &size));
    EXPECT_EQ(0u, size);
}

TEST(DataBuffer, StoredFormIsTheKindCodeAndTheRawLittleEndianBytes) {
    CDataBuffer buffer;
    buffer.WriteDouble(0.5);
    CMemDataObject stored;
    ASSERT_TRUE(buffer.SerializeTo(stored));
    // Starts at a number that is not the expected code, so a read that stored nothing is noticed.
    std::int32_t type = -2;
    EXPECT_TRUE(stored.ReadInt("type", &type));
    EXPECT_EQ(4, type);
    // As a 64-bit pattern 0.5 is 0x3FE0000000000000, which gives six zero bytes, then E0 and 3F
    // when the lowest byte comes first.
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0xE0, 0x3F}), StoredBytes(stored));

    buffer.WriteInt64(1);
    // The same target is used again, so the new type and value must replace the earlier entries.
    buffer.SerializeTo(stored);
    EXPECT_TRUE(stored.ReadInt("type", &type));
    EXPECT_EQ(7, type);
    EXPECT_EQ((std::vector<unsigned char>{1, 0, 0, 0, 0, 0, 0, 0}), StoredBytes(stored));

    buffer.WriteString("ab");
    buffer.SerializeTo(stored);
    // The closing zero belongs to the stored text, so "ab" takes three bytes.
    EXPECT_EQ((std::vector<unsigned char>{'a', 'b', 0}), StoredBytes(stored));
}

TEST(DataBuffer, EveryKindSurvivesItsStoredForm) {
    for (const SKindCase &c : kKinds) {
        CDataBuffer buffer;
        c.write(buffer);
        CMemDataObject stored;
        ASSERT_TRUE(buffer.SerializeTo(stored)) << c.what;
        CDataBuffer restored;
        ASSERT_TRUE(restored.DeSerializeFrom(stored)) << c.what;
        EXPECT_EQ(c.kind, restored.GetKind()) << c.what;
        // Checking the reads as well as the kind shows that the value itself is usable after the
        // round trip and not just labelled correctly.
        EXPECT_EQ(c.reads, SucceedingReads(restored)) << c.what;
    }

    CDataBuffer nested;
    nested.WriteObject(CWriter([](IWriteDataStream &s) { return s.WriteString("name", "lead"); }));
    CMemDataObject stored;
    nested.SerializeTo(stored);
    CDataBuffer restored;
    ASSERT_TRUE(restored.DeSerializeFrom(stored));
    std::string name;
    EXPECT_TRUE(restored.ReadObject(*std::make_unique<CReader>([&](const IReadDataStream &s) {
        char *text = nullptr;
        if (!s.ReadString("name", &text))
            return false;
        // The text is copied into the string before the array from ReadString is released.
        name = text;
        delete[] text;
        return true;
    })));
    EXPECT_EQ("lead", name);
}

TEST(DataBuffer, DamagedStoredFormsFailAndLeaveTheBufferAsItWas) {
    struct SCase {
        const char *what;
        std::function<void(CMemDataObject &)> store;
    };
    const SCase cases[] = {
        {"nothing", [](CMemDataObject &) {}},
        {"no type", [](CMemDataObject &s) { s.WriteBinary("value", "\0\0\0\0", 4); }},
        {"no value", [](CMemDataObject &s) { s.WriteInt("type", CDataBuffer::kInt); }},
        {"type of another kind",
         [](CMemDataObject &s) {
             // The entry exists but is text, so it must not be converted into the number 2.
             s.WriteString("type", "2");
             s.WriteBinary("value", "\0\0\0\0", 4);
         }},
        {"truncated double",
         [](CMemDataObject &s) {
             s.WriteInt("type", CDataBuffer::kDouble);
             // These are seven bytes, one short of a double.
             s.WriteBinary("value", "\0\0\0\0\0\0\xE0", 7);
         }},
        {"overlong int",
         [](CMemDataObject &s) {
             s.WriteInt("type", CDataBuffer::kInt);
             // These are five bytes where an int takes four, so a value that is too long is
             // refused and not cut.
             s.WriteBinary("value", "\0\0\0\0\0", 5);
         }},
        {"unterminated text",
         [](CMemDataObject &s) {
             s.WriteInt("type", CDataBuffer::kText);
             // The size of 3 leaves out the closing zero that a stored text must end with.
             s.WriteBinary("value", "abc", 3);
         }},
        {"unknown kind",
         [](CMemDataObject &s) {
             s.WriteInt("type", 42);
             s.WriteBinary("value", "\0", 1);
         }},
        {"object kind with bytes",
         [](CMemDataObject &s) {
             s.WriteInt("type", CDataBuffer::kObject);
             s.WriteBinary("value", "\0", 1);
         }},
        {"object whose items are damaged",
         [](CMemDataObject &s) {
             s.WriteInt("type", CDataBuffer::kObject);
             // The nested object consists of an ItemsCount of 1 and nothing else, so the failure
             // has to travel up from its contents to the outer call.
             s.WriteObject("value", CWriter([](IWriteDataStream &v) { return v.WriteInt64("ItemsCount", 1); }));
         }},
    };
    for (const SCase &c : cases) {
        CMemDataObject stored;
        c.store(stored);
        CDataBuffer buffer;
        // The earlier value must still be there after each failure, so a restore may not give up
        // the old contents until the whole stored form has been accepted.
        buffer.WriteInt(5);
        EXPECT_FALSE(buffer.DeSerializeFrom(stored)) << c.what;
        EXPECT_TRUE(buffer.EqualsInt(5)) << c.what;
    }
}

TEST(DataBuffer, ANestedWriteReportsTheSourcesFailure) {
    CDataBuffer buffer;
    // The callback's own result decides, even though one value was already written. The next call
    // shows the reverse: an object with no items is a success if its callback says so.
    EXPECT_FALSE(buffer.WriteObject(CWriter([](IWriteDataStream &s) {
        s.WriteInt("partial", 1);
        return false;
    })));
    EXPECT_TRUE(buffer.WriteObject(CWriter([](IWriteDataStream &) { return true; })));

    CMemDataObject object;
    EXPECT_FALSE(object.WriteObject("child", CWriter([](IWriteDataStream &) { return false; })));
    // A named write that fails must not leave a partly filled or empty child behind.
    EXPECT_FALSE(object.Contains("child"));
}

TEST(DataBuffer, FactoryCreatesBuffersOnlyUnderItsExactIdentifier) {
    const char *id = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
    EXPECT_STREQ(id, CDataBuffer().GetTypeID());
    EXPECT_TRUE(Wexel::Runtime::IsFactoryRegistered(id, id));

    auto *created = static_cast<CDataBuffer *>(Wexel::Runtime::CreateObject(id));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(CDataBuffer::kEmpty, created->GetKind());
    EXPECT_EQ(0u, created->GetSize());
    delete created;

    // Only the case of one letter differs, 40A7 instead of 40a7, and that is enough for no match.
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObject("{E39EF26D-BED5-40A7-8E3F-F563B4FC5CCE}"));
    // Both arguments have to match; the right first identifier does not make up for another second
    // one.
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectByTypeName(id, "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}"));
}

TEST(DataBuffer, NestedObjectsCarryTheBuffersAttributes) {
    Wexel::Containers::CNamedAttributes attributes;
    attributes.SetValue("ApplicativeContext", "Undo");
    CDataBuffer buffer(0, &attributes);
    const Wexel::Containers::IConstNamedAttributes *written = nullptr;
    buffer.WriteObject(CWriter([&](IWriteDataStream &s) {
        written = s.GetAttributes();
        return s.WriteInt("x", 1);
    }));
    // The address is compared, so nested streams hand on the caller's attributes and not a copy.
    // The attributes therefore have to stay alive as long as the buffer may use them.
    EXPECT_EQ(&attributes, written);

    CMemDataObject stored;
    buffer.SerializeTo(stored);
    // The restored buffer gets the attributes through its own constructor, so the address the
    // reader sees below does not have to come from the stored form.
    CDataBuffer restored(0, &attributes);
    ASSERT_TRUE(restored.DeSerializeFrom(stored));
    const Wexel::Containers::IConstNamedAttributes *read = nullptr;
    EXPECT_TRUE(restored.ReadObject(*std::make_unique<CReader>([&](const IReadDataStream &s) {
        read = s.GetAttributes();
        return true;
    })));
    EXPECT_EQ(&attributes, read);
}

} // namespace DataBufferTest
