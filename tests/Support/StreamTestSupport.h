/*
 * Turns the raw arrays a data stream hands out into strings and vectors, and carries one record
 * through a stream and back. Sample fills a CAllKinds, SerializeTo writes its members under fixed
 * names with one of them a level down, DeSerializeFrom reads the same names into another record,
 * and operator== tells whether the two agree.
 */
#pragma once
// Small helpers shared by the data-stream tests: serializable objects made of lambdas, taking over
// what a read hands out, and a record holding one value of every kind that writes itself and reads
// itself back.

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include "Support/LambdaSerializable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace StreamTest {

using Wexel::Serialization::IDeSerialize;
using Wexel::Serialization::IReadDataStream;
using Wexel::Serialization::ISerialize;
using Wexel::Serialization::IWriteDataStream;

using TestSupport::CReader;
using TestSupport::CWriter;

// Takes ownership of text, which must come from new char[]. Null gives an empty string, so a
// caller who must tell the two apart uses ReadText.
inline std::string TakeText(char *text) {
    std::unique_ptr<char[]> owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

// The text under name: "<missing>" when the read fails, "<null>" for a null text.
inline std::string ReadText(const IReadDataStream &stream, const char *name) {
    char *text = nullptr;
    if (!stream.ReadString(name, &text))
        return "<missing>";
    std::unique_ptr<char[]> owned(text);
    return owned ? std::string(owned.get()) : std::string("<null>");
}

// The double under name in the nested object under object; -1 when either is missing. found (when given)
// receives whether the nested read succeeded.
inline double ReadNestedDouble(const IReadDataStream &stream, const char *object, const char *name,
                               bool *found = nullptr) {
    double value = -1;
    CReader reader([&](const IReadDataStream &nested) { return nested.ReadDouble(name, &value); });
    const bool read = stream.ReadObject(object, reader);
    // A stored -1 returns the same value as a missing one; only found tells them apart.
    if (found)
        *found = read;
    return value;
}

// Takes ownership of data and copies size bytes out before freeing it; with null data, size is not
// looked at.
inline std::vector<unsigned char> TakeBytes(void *data, std::size_t size) {
    std::unique_ptr<unsigned char[]> owned(static_cast<unsigned char *>(data));
    return owned ? std::vector<unsigned char>(owned.get(), owned.get() + size) : std::vector<unsigned char>();
}

// One value of every kind, nested object included.
struct CAllKinds : public ISerialize, public IDeSerialize {
    std::int32_t i = 0;
    std::int64_t i64 = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string text;
    std::vector<unsigned char> bytes;
    std::int32_t nested = 0;

    static CAllKinds Sample(int variant) {
        CAllKinds v;
        switch (variant) {
        case 0:
            // Written as a difference because 2147483648 does not fit an int, so it could not be
            // negated as one.
            v.i = -2147483647 - 1;
            // Beyond 2^53, so a stream that passed it through a double would bring back another
            // number.
            v.i64 = INT64_MAX;
            v.f = 0.1f;
            v.d = 0.1;
            v.b = true;
            v.text = "A & B <\"quoted\"> 'x'";
            // Zeros inside and at the end show a stream that takes the length from a terminator.
            v.bytes = {0, 1, 2, 255, 0};
            v.nested = 42;
            break;
        case 1:
            v.i = 2147483647;
            v.i64 = INT64_MIN;
            v.f = -3.4028234e38f;
            // About -3.3e-309, a subnormal double: smaller in magnitude than the smallest normal
            // one, about 2.2e-308.
            v.d = -1e-308 / 3;
            v.b = false;
            v.text = "";
            v.bytes = {};
            v.nested = -1;
            break;
        default:
            v.i = 0;
            v.i64 = 1234567890123LL;
            v.f = 1.17549435e-38f;
            v.d = 2.0 / 3.0;
            v.b = true;
            v.text = "line one\nline two\ttab";
            v.bytes = {0x3f, 0xe0, 0x00};
            v.nested = 7;
            break;
        }
        return v;
    }

    bool SerializeTo(IWriteDataStream &s) const override {
        CWriter child([this](IWriteDataStream &c) { return c.WriteInt("n", nested); });
        return s.WriteInt("i", i) && s.WriteInt64("i64", i64) && s.WriteFloat("f", f) && s.WriteDouble("d", d) &&
               s.WriteBool("b", b) && s.WriteString("text", text.c_str()) &&
               s.WriteBinary("bytes", bytes.data(), bytes.size()) && s.WriteObject("child", child);
    }

    bool DeSerializeFrom(const IReadDataStream &s) override {
        char *t = nullptr;
        void *data = nullptr;
        std::size_t size = 0;
        CReader child([this](const IReadDataStream &c) { return c.ReadInt("n", &nested); });
        // The chain stops at the first failure, and the numbers read until then have already
        // replaced the members.
        const bool ok = s.ReadInt("i", &i) && s.ReadInt64("i64", &i64) && s.ReadFloat("f", &f) &&
                        s.ReadDouble("d", &d) && s.ReadBool("b", &b) && s.ReadString("text", &t) &&
                        s.ReadBinary("bytes", &data, &size) && s.ReadObject("child", child);
        // Taken over even after a failed read, so that a text read before a later member failed is
        // still freed.
        std::string readText = TakeText(t);
        std::vector<unsigned char> readBytes = TakeBytes(data, size);
        if (ok) {
            text = readText;
            bytes = readBytes;
        }
        return ok;
    }

    // Floating-point members are compared exactly, without tolerance, so a stream that rounds 0.1
    // or 2.0 / 3.0 fails.
    bool operator==(const CAllKinds &o) const {
        return i == o.i && i64 == o.i64 && f == o.f && d == o.d && b == o.b && text == o.text && bytes == o.bytes &&
               nested == o.nested;
    }
};

} // namespace StreamTest
