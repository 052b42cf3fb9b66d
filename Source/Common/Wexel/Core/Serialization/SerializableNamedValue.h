#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <cstdint>

namespace Wexel::Serialization {

// How the value of a named value is held and stored: numbers with their own kind, texts in a
// framework string, and any serializable object (a model state) as a child object.
template <class T> struct TNamedValueTraits {
    using Stored = T;
    using Param = const T &;
    static bool Write(IWriteDataStream &stream, const T &value) { return stream.WriteObject("value", value); }
    static bool Read(const IReadDataStream &stream, T &value) { return stream.ReadObject("value", value); }
    static constexpr bool kMissingAllowedWhenDifferential = false;
};

template <> struct TNamedValueTraits<std::int32_t> {
    using Stored = std::int32_t;
    using Param = std::int32_t;
    static bool Write(IWriteDataStream &stream, std::int32_t value) { return stream.WriteInt("value", value); }
    static bool Read(const IReadDataStream &stream, std::int32_t &value) { return stream.ReadInt("value", &value); }
    static constexpr bool kMissingAllowedWhenDifferential = false;
};

template <> struct TNamedValueTraits<double> {
    using Stored = double;
    using Param = double;
    static bool Write(IWriteDataStream &stream, double value) { return stream.WriteDouble("value", value); }
    static bool Read(const IReadDataStream &stream, double &value) { return stream.ReadDouble("value", &value); }
    static constexpr bool kMissingAllowedWhenDifferential = false;
};

template <> struct TNamedValueTraits<char *> {
    using Stored = Core::CString;
    using Param = const char *;
    static bool Write(IWriteDataStream &stream, const Core::CString &value) {
        return stream.WriteString("value", value.GetCString());
    }
    static bool Read(const IReadDataStream &stream, Core::CString &value) {
        char *text = nullptr;
        if (!stream.ReadString("value", &text))
            return false;
        value.Attach(text);
        return true;
    }
    static constexpr bool kMissingAllowedWhenDifferential = true;
};

// A value stored with its name: "name" (text), then "value" in the value's own kind. The model
// state keeps its entries as lists of these.
template <class T> class TSerializableNamedValue : public ISerializable {
    using Traits = TNamedValueTraits<T>;

public:
    using Stored = typename Traits::Stored;

    TSerializableNamedValue() : m_value() {}
    TSerializableNamedValue(const char *name, typename Traits::Param value) : m_name(name), m_value(value) {}

    const char *GetName() const { return m_name.GetCString(); }
    void SetName(const char *name) { m_name = name; }
    const Stored &GetValue() const { return m_value; }
    Stored &GetValue() { return m_value; }

    bool SerializeTo(IWriteDataStream &stream) const override {
        const bool nameWritten = stream.WriteString("name", m_name.GetCString());
        return Traits::Write(stream, m_value) && nameWritten;
    }

    // The name is replaced only when read; a text value may be missing from a differential
    // stream, a number or an object may not.
    bool DeSerializeFrom(const IReadDataStream &stream) override {
        char *name = nullptr;
        const bool nameRead = stream.ReadString("name", &name);
        if (nameRead)
            m_name.Attach(name);
        const bool valueRead = Traits::Read(stream, m_value);
        if (Traits::kMissingAllowedWhenDifferential && stream.IsDifferential())
            return true;
        return nameRead && valueRead;
    }

private:
    Core::CString m_name;
    Stored m_value;
};

} // namespace Wexel::Serialization
