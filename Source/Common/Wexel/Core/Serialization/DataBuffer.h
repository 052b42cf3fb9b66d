#pragma once

#include "Wexel/Core/Serialization/DataHolder.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Serialization {

class CMemDataObject;

// One typed value of a memory data object: empty, a number, a text, bytes or a nested memory data object.
// It replays itself into any stream (WriteTo) and stores itself as its kind code and raw bytes. Reads succeed
// only for the kind and width a value was written with.
class CDataBuffer : public IDataHolder, public ISerializable {
public:
    enum EKind {
        kEmpty = -1,
        kObject = 0,
        kBool = 1,
        kInt = 2,
        kFloat = 3,
        kDouble = 4,
        kText = 5,
        kBinary = 6,
        kInt64 = 7,
    };

    // The identifier under which the buffer is registered, as class and as interface.
    static constexpr const char *ClassID = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";

    explicit CDataBuffer(std::size_t size = 0, const Containers::IConstNamedAttributes *attributes = nullptr);
    CDataBuffer(const CDataBuffer &) = delete;
    CDataBuffer &operator=(const CDataBuffer &) = delete;
    ~CDataBuffer() override;

    bool ReadObject(IDeSerialize &target) const override;
    bool ReadBinary(void **newData, std::size_t *size) const override;
    bool ReadBinary(void **newData, int *size) const override;
    bool ReadString(char **newText) const override;
    bool ReadDouble(double *value) const override;
    bool ReadFloat(float *value) const override;
    bool ReadInt64(std::int64_t *value) const override;
    bool ReadInt(std::int32_t *value) const override;
    bool ReadBool(bool *value) const override;

    bool WriteObject(const ISerialize &source) override;
    bool WriteBinary(const void *data, std::size_t size) override;
    bool WriteString(const char *text) override;
    bool WriteDouble(const double &value) override;
    bool WriteFloat(const float &value) override;
    bool WriteInt64(const std::int64_t &value) override;
    bool WriteInt(const std::int32_t &value) override;
    bool WriteBool(const bool &value) override;

    virtual bool ReadBinary(void *buffer, std::size_t *size) const;
    virtual bool EqualsBinary(const void *data, std::size_t size) const;
    virtual bool EqualsString(const char *text) const;
    virtual bool EqualsDouble(const double &value) const;
    virtual bool EqualsFloat(const float &value) const;
    virtual bool EqualsInt64(const std::int64_t &value) const;
    virtual bool EqualsInt(const std::int32_t &value) const;
    virtual bool EqualsBool(const bool &value) const;
    virtual const char *GetTypeID() const;
    // Writes the held value into the stream under the name with the write of its kind.
    virtual bool WriteTo(IWriteDataStream &stream, const char *name) const;

    bool SerializeTo(IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const IReadDataStream &stream) override;

    int GetKind() const { return m_kind; }
    std::size_t GetSize() const { return m_size; }

private:
    void Free();
    void Store(int kind, const void *data, std::size_t size);
    template <typename T> bool ReadNumber(int kind, T *value) const;

    std::size_t m_size;
    int m_kind = kEmpty;
    unsigned char *m_bytes = nullptr;
    CMemDataObject *m_object = nullptr;
    const Containers::IConstNamedAttributes *m_attributes;
};

} // namespace Wexel::Serialization
