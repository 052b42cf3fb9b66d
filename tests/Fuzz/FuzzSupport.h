#pragma once
// Shared pieces of the fuzz targets of stored-data readers. Each target takes the first input
// byte as its options and the rest as the stored form; whatever a reader accepts is written back
// and read again, and any difference aborts, so that round-trip faults are found as well as
// crashes.

#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace FuzzSupport {

using Wexel::Serialization::CXmlDataObject;
using Wexel::Serialization::IDeSerialize;
using Wexel::Serialization::IReadDataStream;
using Wexel::Serialization::ISerialize;
using Wexel::Serialization::IWriteDataStream;

[[noreturn]] inline void Fail(const char *what) {
    std::fprintf(stderr, "round trip broken: %s\n", what);
    std::abort();
}

inline void Check(bool condition, const char *what) {
    if (!condition)
        Fail(what);
}

// Equal bits, or both NaN: a stored NaN keeps neither its payload nor always its sign.
template <typename T> bool SameNumber(T a, T b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The options byte: the XML layout mode (0, 1 or 2) and whether the document is read as a
// differential stream.
struct COptions {
    int mode = 0;
    bool differential = false;
    unsigned char bits = 0;
};

inline COptions TakeOptions(const std::uint8_t *&data, std::size_t &size) {
    COptions options;
    if (size > 0) {
        options.bits = data[0];
        options.mode = data[0] % 3;
        options.differential = (data[0] & 4) != 0;
        ++data;
        --size;
    }
    return options;
}

inline std::unique_ptr<CXmlDataObject> Load(const char *text, std::size_t size, const COptions &options) {
    auto xml = std::make_unique<CXmlDataObject>("Root", options.mode);
    if (!xml->LoadFromText(text, size)) {
        Check(xml->GetLoadError() != nullptr, "a failed load names its error");
        return nullptr;
    }
    xml->SetDifferential(options.differential);
    return xml;
}

// The input as the targets read it: the options byte, then the stored form loaded as it says; null
// when the rest is no document.
inline std::unique_ptr<CXmlDataObject> LoadInput(const std::uint8_t *data, std::size_t size, COptions &options) {
    options = TakeOptions(data, size);
    return Load(reinterpret_cast<const char *>(data), size, options);
}

// An object read from the input (see LoadInput); false when the input is no document or the object
// refuses it.
template <class T> bool ReadInput(const std::uint8_t *data, std::size_t size, T &object, COptions &options) {
    const std::unique_ptr<CXmlDataObject> in = LoadInput(data, size, options);
    return in && object.DeSerializeFrom(*in);
}

inline std::string Save(const CXmlDataObject &xml) {
    char *text = nullptr;
    Check(xml.SaveToText(&text) && text, "a document saves to text");
    std::unique_ptr<char[]> owned(text);
    return std::string(owned.get());
}

// A document written by write, saved and loaded again; null when the write failed.
template <class Write> std::unique_ptr<CXmlDataObject> Rewrite(int mode, std::string &text, Write write) {
    CXmlDataObject out("Root", mode);
    if (!write(static_cast<IWriteDataStream &>(out)))
        return nullptr;
    text = Save(out);
    auto reloaded = std::make_unique<CXmlDataObject>("Root", mode);
    Check(reloaded->LoadFromText(text.c_str(), text.size()), "a saved document loads again");
    return reloaded;
}

// Everything written into it, sorted by name, so that two streams' contents compare whatever order
// they were written in.
class CRecorder : public IWriteDataStream {
public:
    struct CEntry {
        int kind = 0;
        std::string bytes;
        std::shared_ptr<CRecorder> object;
    };

    bool WriteObject(const char *name, const ISerialize &source) override {
        CEntry entry;
        entry.object = std::make_shared<CRecorder>();
        const bool written = source.SerializeTo(*entry.object);
        m_entries[name] = entry;
        return written;
    }
    bool WriteBinary(const char *name, const void *data, std::size_t size) override {
        return Put(name, 1, data ? std::string(static_cast<const char *>(data), size) : std::string());
    }
    bool WriteString(const char *name, const char *text) override { return Put(name, 2, text ? text : ""); }
    bool WriteDouble(const char *name, const double &value) override { return PutNumber(name, 3, value); }
    bool WriteFloat(const char *name, const float &value) override { return PutNumber(name, 4, value); }
    bool WriteInt64(const char *name, const std::int64_t &value) override { return PutNumber(name, 5, value); }
    bool WriteInt(const char *name, const std::int32_t &value) override { return PutNumber(name, 6, value); }
    bool WriteBool(const char *name, const bool &value) override { return Put(name, 7, value ? "1" : "0"); }
    const Wexel::Containers::IConstNamedAttributes *GetAttributes() const override { return nullptr; }

    // The entry written under name, or null.
    const CEntry *Find(const std::string &name) const {
        const auto found = m_entries.find(name);
        return found == m_entries.end() ? nullptr : &found->second;
    }

    bool Equals(const CRecorder &other) const {
        if (m_entries.size() != other.m_entries.size())
            return false;
        for (auto a = m_entries.begin(), b = other.m_entries.begin(); a != m_entries.end(); ++a, ++b) {
            if (a->first != b->first || a->second.kind != b->second.kind)
                return false;
            if (a->second.object || b->second.object) {
                if (!a->second.object || !b->second.object || !a->second.object->Equals(*b->second.object))
                    return false;
            } else if (!SameBytes(a->second, b->second)) {
                return false;
            }
        }
        return true;
    }

private:
    static bool SameBytes(const CEntry &a, const CEntry &b) {
        if (a.kind == 3 || a.kind == 4) {
            if (a.bytes.size() != b.bytes.size())
                return false;
            if (a.kind == 3) {
                double x, y;
                std::memcpy(&x, a.bytes.data(), sizeof x);
                std::memcpy(&y, b.bytes.data(), sizeof y);
                return SameNumber(x, y);
            }
            float x, y;
            std::memcpy(&x, a.bytes.data(), sizeof x);
            std::memcpy(&y, b.bytes.data(), sizeof y);
            return SameNumber(x, y);
        }
        return a.bytes == b.bytes;
    }
    bool Put(const char *name, int kind, std::string bytes) {
        if (!name)
            return false;
        CEntry entry;
        entry.kind = kind;
        entry.bytes = std::move(bytes);
        m_entries[name] = entry;
        return true;
    }
    template <typename T> bool PutNumber(const char *name, int kind, const T &value) {
        return Put(name, kind, std::string(reinterpret_cast<const char *>(&value), sizeof value));
    }

    std::map<std::string, CEntry> m_entries;
};

inline bool SameContent(const ISerialize &a, const ISerialize &b) {
    CRecorder left, right;
    const bool leftWritten = a.SerializeTo(left);
    const bool rightWritten = b.SerializeTo(right);
    return leftWritten == rightWritten && left.Equals(right);
}

} // namespace FuzzSupport
