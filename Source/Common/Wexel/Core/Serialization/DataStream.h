#pragma once

#include <cstddef>
#include <cstdint>

namespace Wexel::Containers {
class IConstNamedAttributes;
}

namespace Wexel::Serialization {

class ISerialize;
class IDeSerialize;

// The read side of a stream of named values. A stream is a flat namespace of values of eight
// kinds (object, binary, text, double, float, 64-bit integer, 32-bit integer, boolean); a
// nested object opens a namespace of its own. A read of a missing name returns false and leaves
// the output as it was, so readers keep their defaults. Texts and byte arrays handed out through
// a pointer to pointer are allocated with new[] and belong to the caller.
class IReadDataStream {
public:
    // True when the stream holds only what changed: a reader keeps its current state for every
    // value that is missing instead of treating the absence as an error or a reset.
    virtual bool IsDifferential() const = 0;
    // False when nothing is stored under the name; otherwise the target's DeSerializeFrom on a
    // stream over the nested values, which lives only for that call.
    virtual bool ReadObject(const char *name, IDeSerialize &target) const = 0;
    // An empty value gives size 0 and possibly a null array.
    virtual bool ReadBinary(const char *name, void **data, std::size_t *size) const = 0;
    virtual bool ReadBinary(const char *name, void **data, int *size) const = 0;
    virtual bool ReadString(const char *name, char **text) const = 0;
    virtual bool ReadDouble(const char *name, double *value) const = 0;
    virtual bool ReadFloat(const char *name, float *value) const = 0;
    virtual bool ReadInt64(const char *name, std::int64_t *value) const = 0;
    virtual bool ReadInt(const char *name, std::int32_t *value) const = 0;
    virtual bool ReadBool(const char *name, bool *value) const = 0;
    // Copies into the caller's buffer: a null buffer only sets *size to the value's length and
    // returns true; a buffer whose *size is too small gets nothing, *size becomes the length
    // and the result is false.
    virtual bool ReadBinary(const char *name, void *buffer, std::size_t *size) const = 0;
    // The address of a typed pointer would otherwise bind to the buffer form above; an allocating
    // read takes a void**.
    template <class T> bool ReadBinary(const char *name, T **data, std::size_t *size) const = delete;
    // The context attributes the stream's creator attached, shared by every nested stream; not
    // owned by the stream; null when there are none.
    virtual const Containers::IConstNamedAttributes *GetAttributes() const = 0;
    virtual ~IReadDataStream() = default;
};

// The write side of a stream of named values. Writing a name that already holds a value
// replaces that value, whatever its kind. Everything a write takes stays the caller's.
class IWriteDataStream {
public:
    // Opens a nested object under the name and calls the source's SerializeTo on a stream over
    // it, which lives only for that call.
    virtual bool WriteObject(const char *name, const ISerialize &source) = 0;
    virtual bool WriteBinary(const char *name, const void *data, std::size_t size) = 0;
    virtual bool WriteString(const char *name, const char *text) = 0;
    virtual bool WriteDouble(const char *name, const double &value) = 0;
    virtual bool WriteFloat(const char *name, const float &value) = 0;
    virtual bool WriteInt64(const char *name, const std::int64_t &value) = 0;
    virtual bool WriteInt(const char *name, const std::int32_t &value) = 0;
    virtual bool WriteBool(const char *name, const bool &value) = 0;
    virtual const Containers::IConstNamedAttributes *GetAttributes() const = 0;
    virtual ~IWriteDataStream() = default;
};

// A stream that can be written and read back.
class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream {};

} // namespace Wexel::Serialization
