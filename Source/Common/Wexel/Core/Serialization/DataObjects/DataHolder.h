#pragma once

#include <cstddef>
#include <cstdint>

namespace Wexel::Serialization {

class IDeSerialize;
class ISerialize;

// The reading face of one stored value: the reads of a data stream without the name. A read succeeds only
// for the kind and width the value was written with.
class IConstDataHolder {
public:
    virtual bool ReadObject(IDeSerialize &target) const = 0;
    virtual bool ReadBinary(void **newData, std::size_t *size) const = 0;
    virtual bool ReadBinary(void **newData, int *size) const = 0;
    virtual bool ReadString(char **newText) const = 0;
    virtual bool ReadDouble(double *value) const = 0;
    virtual bool ReadFloat(float *value) const = 0;
    virtual bool ReadInt64(std::int64_t *value) const = 0;
    virtual bool ReadInt(std::int32_t *value) const = 0;
    virtual bool ReadBool(bool *value) const = 0;
    virtual ~IConstDataHolder() = default;
};

// The writing face of one stored value: the writes of a data stream without the name.
class IDataWriter {
public:
    virtual bool WriteObject(const ISerialize &source) = 0;
    virtual bool WriteBinary(const void *data, std::size_t size) = 0;
    virtual bool WriteString(const char *text) = 0;
    virtual bool WriteDouble(const double &value) = 0;
    virtual bool WriteFloat(const float &value) = 0;
    virtual bool WriteInt64(const std::int64_t &value) = 0;
    virtual bool WriteInt(const std::int32_t &value) = 0;
    virtual bool WriteBool(const bool &value) = 0;
    virtual ~IDataWriter() = default;
};

// A stored value that can be read and rewritten.
class IDataHolder : public virtual IConstDataHolder, public virtual IDataWriter {};

} // namespace Wexel::Serialization
