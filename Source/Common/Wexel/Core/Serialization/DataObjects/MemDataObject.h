#pragma once

#include "Wexel/Core/Runtime/IdentifierMap.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Serialization {

class CDataBuffer;

// Named values recorded in memory, one data buffer per name. It serves as a recorded content
// that can be replayed into any other stream (CopyTo), as the nested object of a data buffer,
// and, empty, as a stream that holds nothing. A value reads back only with the kind and width
// it was written with.
class CMemDataObject : public IReadWriteDataStream, public ISerializable {
public:
    explicit CMemDataObject(const Containers::IConstNamedAttributes *attributes = nullptr);
    // Copies hold every value of the source in a buffer of their own.
    CMemDataObject(const CMemDataObject &other);
    CMemDataObject &operator=(const CMemDataObject &other);
    ~CMemDataObject() override;

    virtual bool Contains(const char *name) const;
    // True whether or not the name held a value.
    virtual bool Remove(const char *name);
    virtual void Clear();

    // Writes every value into the target under its own name, nested objects through WriteObject;
    // true when every write succeeded.
    bool CopyTo(IWriteDataStream &target) const;
    std::size_t GetCount() const { return m_entries.Size(); }

    bool IsDifferential() const override { return false; }
    const Containers::IConstNamedAttributes *GetAttributes() const override { return m_attributes; }

    bool ReadObject(const char *name, IDeSerialize &target) const override;
    bool ReadBinary(const char *name, void **data, std::size_t *size) const override;
    bool ReadBinary(const char *name, void **data, int *size) const override;
    bool ReadString(const char *name, char **text) const override;
    bool ReadDouble(const char *name, double *value) const override;
    bool ReadFloat(const char *name, float *value) const override;
    bool ReadInt64(const char *name, std::int64_t *value) const override;
    bool ReadInt(const char *name, std::int32_t *value) const override;
    bool ReadBool(const char *name, bool *value) const override;
    bool ReadBinary(const char *name, void *buffer, std::size_t *size) const override;

    bool WriteObject(const char *name, const ISerialize &source) override;
    bool WriteBinary(const char *name, const void *data, std::size_t size) override;
    bool WriteString(const char *name, const char *text) override;
    bool WriteDouble(const char *name, const double &value) override;
    bool WriteFloat(const char *name, const float &value) override;
    bool WriteInt64(const char *name, const std::int64_t &value) override;
    bool WriteInt(const char *name, const std::int32_t &value) override;
    bool WriteBool(const char *name, const bool &value) override;

    // The self-describing form: "ItemsCount", then "ItemName<i>" and "Item<i>" per value.
    bool SerializeTo(IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const IReadDataStream &stream) override;

private:
    const CDataBuffer *Find(const char *name) const;
    void CopyValuesFrom(const CMemDataObject &other);
    template <typename Write> bool Store(const char *name, Write write);

    Runtime::TIdentifierMap<CDataBuffer *> m_entries;
    const Containers::IConstNamedAttributes *m_attributes;
};

} // namespace Wexel::Serialization
