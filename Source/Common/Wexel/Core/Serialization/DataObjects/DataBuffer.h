#pragma once

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/Serialization/DataObjects/ValueBuffer.h"

namespace Wexel::Serialization {

class CMemDataObject;

extern template class TValueBuffer<CMemDataObject, 7>;

// One typed value of a memory data object: empty, a number, a text, bytes or a nested memory data object.
// It replays itself into any stream (WriteTo) and stores itself as its kind code and raw bytes. Reads succeed
// only for the kind and width a value was written with.
class CDataBuffer : public TValueBuffer<CMemDataObject, 7>, public ISerializable {
public:
    // The identifier under which the buffer is registered, as class and as interface.
    static constexpr const char *ClassID = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";

    explicit CDataBuffer(std::size_t size = 0, const Containers::IConstNamedAttributes *attributes = nullptr);
    ~CDataBuffer() override;

    // Holds a new memory data object with the buffer's attributes, filled by the source; the source's result.
    bool WriteObject(const ISerialize &source) override;

    virtual const char *GetTypeID() const;
    // Writes the held value into the stream under the name with the write of its kind.
    virtual bool WriteTo(IWriteDataStream &stream, const char *name) const;

    bool SerializeTo(IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const IReadDataStream &stream) override;
};

} // namespace Wexel::Serialization
