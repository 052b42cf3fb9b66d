#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"

namespace Wexel::Serialization {

// A polymorphic object stored with its name: "name" (text), then "value", a child holding the
// object as CTypeSerializer writes it. Copies share the object and the record never deletes it
// on destruction: the owner of a collection of these records owns the objects. Reading replaces
// the object and deletes the one it replaces.
template <class T> class TSerializableNamedTypedPointer : public ISerializable {
public:
    TSerializableNamedTypedPointer() = default;
    TSerializableNamedTypedPointer(const char *name, T *value) : m_name(name), m_value(value) {}

    const char *GetName() const { return m_name.GetCString(); }
    void SetName(const char *name) { m_name = name; }
    T *GetValue() const { return m_value; }
    void SetValue(T *value) { m_value = value; }

    bool SerializeTo(IWriteDataStream &stream) const override {
        const bool nameWritten = stream.WriteString("name", m_name.GetCString());
        return stream.WriteObject("value", CTypeSerializer(m_value)) && nameWritten;
    }

    // An object of the stored class is read in place; on a full stream a value that cannot be
    // read leaves null, on a differential one a missing value keeps the current object.
    bool DeSerializeFrom(const IReadDataStream &stream) override {
        T *old = m_value;
        char *name = nullptr;
        const bool nameRead = stream.ReadString("name", &name);
        if (nameRead)
            m_name.Attach(name);
        TRuntimeDeSerializer<T> reader(&m_value);
        const bool valueRead = stream.ReadObject("value", reader);
        if (!valueRead && !stream.IsDifferential())
            m_value = nullptr;
        if (m_value != old && old)
            delete old;
        return (nameRead && valueRead) || stream.IsDifferential();
    }

private:
    Core::CString m_name;
    T *m_value = nullptr;
};

} // namespace Wexel::Serialization
