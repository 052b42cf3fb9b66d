#pragma once

#include "Wexel/Core/Serialization/DataObjects/ValueBuffer.h"

namespace Wexel::Serialization {

class CIncrementalMemDataObject;

extern template class TValueBuffer<CIncrementalMemDataObject, 2>;

// One typed value of an incremental snapshot. Integers of both widths share one kind and are told apart by
// their size; a nested object is an incremental snapshot of its own.
class CIncrementalDataBuffer : public TValueBuffer<CIncrementalMemDataObject, 2> {
public:
    explicit CIncrementalDataBuffer(const Containers::IConstNamedAttributes *attributes);
    ~CIncrementalDataBuffer() override;

    // Writes the source into a new nested snapshot whose parent is the nested snapshot of parent (if any);
    // unchanged receives whether every value written there equals the parent's.
    virtual bool WriteObject(const ISerialize &source, const CIncrementalDataBuffer *parent, bool *unchanged);
    // A nested snapshot without parent.
    bool WriteObject(const ISerialize &source) override;

    // Same kind and equal bytes; object values are equal only when they are the same nested snapshot.
    virtual bool Equals(const CIncrementalDataBuffer &other) const;

    // Takes an existing snapshot as this buffer's object value.
    using TValueBuffer::AdoptObject;
};

} // namespace Wexel::Serialization
