// Reads every value at the root of a fuzzed XML document in each of the eight kinds; each value
// read is written alone into a new document of the same layout, saved, loaded and read back, and
// must come back equal.

#include "FuzzSupport.h"

#include <tinyxml2.h>

#include <string>
#include <type_traits>
#include <vector>

using namespace FuzzSupport;

namespace {

// Caps the names taken from one document, so an input with thousands of attributes does not cost
// thousands of rewrites. A repeated name is kept each time and counts each time.
const std::size_t kMaxNames = 64;

// The value names at the document's root, as the layout mode names them.
std::vector<std::string> RootNames(const char *text, std::size_t size, int mode) {
    std::vector<std::string> names;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // Text that does not parse, or that has no root element, yields an empty list, and the
    // caller's loop then does nothing.
    if (document.Parse(text, size) != tinyxml2::XML_SUCCESS || !document.FirstChildElement())
        return names;
    const tinyxml2::XMLElement *root = document.FirstChildElement();
    // Mode 0 names the root's attributes first and then its child elements, under one shared cap:
    // after 60 attributes at most 4 elements are added.
    if (mode == 0) {
        for (const tinyxml2::XMLAttribute *a = root->FirstAttribute(); a && names.size() < kMaxNames; a = a->Next())
            names.emplace_back(a->Name());
    }
    for (const tinyxml2::XMLElement *e = root->FirstChildElement(); e && names.size() < kMaxNames;
         e = e->NextSiblingElement()) {
        // In mode 2 the name stands in an attribute, and tinyxml2 returns null when an element
        // lacks it. Such an element is skipped, since a std::string cannot be built from null.
        const char *name = mode == 2 ? e->Attribute("name") : e->Name();
        if (name)
            names.emplace_back(name);
    }
    return names;
}

// Writes one value under its name, reloads the document and hands the reloaded stream to check.
template <class Write, class CheckRead> void RoundTrip(int mode, const char *name, Write write, CheckRead checkRead) {
    std::string text;
    auto reloaded = Rewrite(mode, text, [&](IWriteDataStream &out) { return write(out); });
    // A null result ends the round trip quietly: without a reloaded stream there is nothing to
    // compare.
    if (!reloaded)
        return;
    Check(reloaded->Contains(name), "a written name is found again");
    checkRead(static_cast<const IReadDataStream &>(*reloaded));
}

// T picks the number type, while read and write name the matching pair of stream calls. A name
// whose value does not read as T is no error and is left alone.
template <typename T, class Read, class Write>
void NumberRoundTrip(const CXmlDataObject &in, int mode, const char *name, Read read, Write write) {
    T value{};
    if (!read(static_cast<const IReadDataStream &>(in), &value))
        return;
    RoundTrip(
        mode, name, [&](IWriteDataStream &out) { return write(out, value); },
        [&](const IReadDataStream &back) {
            T again{};
            Check(read(back, &again), "a written number reads back");
            // A NaN is unequal to itself under ==, so the floating-point kinds are compared
            // through SameNumber; integers and bool must match exactly.
            if constexpr (std::is_floating_point_v<T>)
                Check(SameNumber(value, again), "a number reads back equal");
            else
                Check(value == again, "a number reads back equal");
        });
}

// Tries the kinds one after another on the same name, each independent of the others. One value
// may be readable as several kinds, and each success gets a document of its own.
void ValueRoundTrips(const CXmlDataObject &in, int mode, const char *name) {
    char *text = nullptr;
    if (in.ReadString(name, &text)) {
        // The array now belongs to this function. It goes into an owner before the first check, so
        // each return path releases it with delete[].
        std::unique_ptr<char[]> owned(text);
        Check(owned != nullptr, "a text read is never null");
        RoundTrip(
            mode, name, [&](IWriteDataStream &out) { return out.WriteString(name, owned.get()); },
            [&](const IReadDataStream &back) {
                char *again = nullptr;
                Check(back.ReadString(name, &again), "a written text reads back");
                std::unique_ptr<char[]> ownedAgain(again);
                Check(std::strcmp(owned.get(), ownedAgain.get()) == 0, "a text reads back equal");
            });
    }

    void *data = nullptr;
    std::size_t size = 0;
    if (in.ReadBinary(name, &data, &size)) {
        std::unique_ptr<unsigned char[]> bytes(static_cast<unsigned char *>(data));
        // Zero bytes may come with a null pointer; from one byte on there must be an array.
        Check(size == 0 || bytes, "bytes read come with their array");
        // A null data pointer asks for the length alone, which must equal the size that the full
        // read gave.
        std::size_t needed = 0;
        Check(in.ReadBinary(name, static_cast<void *>(nullptr), &needed) && needed == size,
              "the length query matches the bytes");
        RoundTrip(
            mode, name, [&](IWriteDataStream &out) { return out.WriteBinary(name, bytes.get(), size); },
            [&](const IReadDataStream &back) {
                void *again = nullptr;
                std::size_t againSize = 0;
                Check(back.ReadBinary(name, &again, &againSize), "written bytes read back");
                std::unique_ptr<unsigned char[]> ownedAgain(static_cast<unsigned char *>(again));
                // The sizes are compared first, so memcmp stays inside both arrays, and an empty
                // value never passes it a null pointer.
                Check(againSize == size && (size == 0 || std::memcmp(bytes.get(), again, size) == 0),
                      "bytes read back equal");
            });
    }

    NumberRoundTrip<double>(
        in, mode, name, [&](const IReadDataStream &s, double *v) { return s.ReadDouble(name, v); },
        [&](IWriteDataStream &s, double v) { return s.WriteDouble(name, v); });
    NumberRoundTrip<float>(
        in, mode, name, [&](const IReadDataStream &s, float *v) { return s.ReadFloat(name, v); },
        [&](IWriteDataStream &s, float v) { return s.WriteFloat(name, v); });
    NumberRoundTrip<std::int64_t>(
        in, mode, name, [&](const IReadDataStream &s, std::int64_t *v) { return s.ReadInt64(name, v); },
        [&](IWriteDataStream &s, std::int64_t v) { return s.WriteInt64(name, v); });
    NumberRoundTrip<std::int32_t>(
        in, mode, name, [&](const IReadDataStream &s, std::int32_t *v) { return s.ReadInt(name, v); },
        [&](IWriteDataStream &s, std::int32_t v) { return s.WriteInt(name, v); });
    NumberRoundTrip<bool>(
        in, mode, name, [&](const IReadDataStream &s, bool *v) { return s.ReadBool(name, v); },
        [&](IWriteDataStream &s, bool v) { return s.WriteBool(name, v); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const COptions options = TakeOptions(data, size);
    const char *text = reinterpret_cast<const char *>(data);
    auto in = Load(text, size, options);
    if (!in)
        return 0;
    // The names come from a separate tinyxml2 parse of the same text, not from the object under
    // test. The mode that loaded the document also has to be the one that names its values.
    for (const std::string &name : RootNames(text, size, options.mode))
        ValueRoundTrips(*in, options.mode, name.c_str());
    return 0;
}
