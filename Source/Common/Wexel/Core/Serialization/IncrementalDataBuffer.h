#pragma once

#include <cstddef>
#include <cstdint>

namespace Wexel::Containers {
class IConstNamedAttributes;
}

namespace Wexel::Serialization {

class CIncrementalMemDataObject;
class IDeSerialize;
class ISerialize;

// One typed value of an incremental snapshot. Integers of both widths share one kind and are told apart by
// their size; a nested object is an incremental snapshot of its own.
class CIncrementalDataBuffer {
public:
    enum EKind { kEmpty = -1, kObject = 0, kBool = 1, kInteger = 2, kFloat = 3, kDouble = 4, kText = 5, kBinary = 6 };

    explicit CIncrementalDataBuffer(const Containers::IConstNamedAttributes *attributes);
    CIncrementalDataBuffer(const CIncrementalDataBuffer &) = delete;
    CIncrementalDataBuffer &operator=(const CIncrementalDataBuffer &) = delete;
    virtual ~CIncrementalDataBuffer();

    virtual bool ReadObject(IDeSerialize &target) const;
    virtual bool ReadBinary(void **data, std::size_t *size) const;
    virtual bool ReadBinary(void **data, int *size) const;
    virtual bool ReadString(char **text) const;
    virtual bool ReadDouble(double *value) const;
    virtual bool ReadFloat(float *value) const;
    virtual bool ReadInt64(std::int64_t *value) const;
    virtual bool ReadInt(std::int32_t *value) const;
    virtual bool ReadBool(bool *value) const;
    virtual bool ReadBinary(void *buffer, std::size_t *size) const;

    // Writes the source into a new nested snapshot whose parent is the nested snapshot of parent (if any);
    // unchanged receives whether every value written there equals the parent's.
    virtual bool WriteObject(const ISerialize &source, const CIncrementalDataBuffer *parent, bool *unchanged);
    virtual bool WriteBinary(const void *data, std::size_t size);
    virtual bool WriteString(const char *text);
    virtual bool WriteDouble(const double &value);
    virtual bool WriteFloat(const float &value);
    virtual bool WriteInt64(const std::int64_t &value);
    virtual bool WriteInt(const std::int32_t &value);
    virtual bool WriteBool(const bool &value);

    virtual bool Equals(const CIncrementalDataBuffer &other) const;
    virtual bool EqualsBinary(const void *data, std::size_t size) const;
    virtual bool EqualsString(const char *text) const;
    virtual bool EqualsDouble(const double &value) const;
    virtual bool EqualsFloat(const float &value) const;
    virtual bool EqualsInt64(const std::int64_t &value) const;
    virtual bool EqualsInt(const std::int32_t &value) const;
    virtual bool EqualsBool(const bool &value) const;

    int GetKind() const { return m_kind; }
    std::size_t GetSize() const { return m_size; }
    // The nested snapshot of an object value, or null.
    const CIncrementalMemDataObject *GetObject() const { return m_object; }
    // Takes an existing snapshot as this buffer's object value.
    void AdoptObject(CIncrementalMemDataObject *object);

private:
    void Free();
    void Store(int kind, const void *data, std::size_t size);
    template <typename T> bool ReadNumber(int kind, T *value) const;

    std::size_t m_size = 0;
    int m_kind = kEmpty;
    unsigned char *m_bytes = nullptr;
    CIncrementalMemDataObject *m_object = nullptr;
    const Containers::IConstNamedAttributes *m_attributes;
};

} // namespace Wexel::Serialization
