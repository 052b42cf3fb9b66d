/*
 * Adds nested snapshots and comparison to the values of an incremental snapshot. WriteObject links
 * a new nested snapshot to the one in the parent's value, so sharing continues at each level of
 * nesting.
 */
#include "Wexel/Core/Serialization/DataObjects/IncrementalDataBuffer.h"

#include "Wexel/Core/Serialization/DataObjects/IncrementalMemDataObject.h"

namespace Wexel::Serialization {

template class TValueBuffer<CIncrementalMemDataObject, 2>;

CIncrementalDataBuffer::CIncrementalDataBuffer(const Containers::IConstNamedAttributes *attributes)
    : TValueBuffer(0, attributes) {}

CIncrementalDataBuffer::~CIncrementalDataBuffer() = default;

bool CIncrementalDataBuffer::WriteObject(const ISerialize &source, const CIncrementalDataBuffer *parent,
                                         bool *unchanged) {
    // Without a nested parent the new snapshot starts out as changed, so unchanged receives false.
    const CIncrementalMemDataObject *nestedParent = parent ? parent->GetObject() : nullptr;
    AdoptObject(new CIncrementalMemDataObject(nestedParent, false, GetAttributes()));
    CIncrementalMemDataObject &nested = *GetHeldObject();
    const bool written = source.SerializeTo(nested);
    // Asked only after the source has finished, because a later write can still clear the flag.
    if (unchanged)
        *unchanged = nested.IsUnchanged();
    return written;
}

bool CIncrementalDataBuffer::WriteObject(const ISerialize &source) {
    return WriteObject(source, nullptr, nullptr);
}

bool CIncrementalDataBuffer::Equals(const CIncrementalDataBuffer &other) const {
    if (GetKind() != other.GetKind())
        return false;
    if (GetKind() == kObject)
        return GetObject() == other.GetObject();
    return GetBytes().Equals(other.GetBytes().GetData(), other.GetBytes().GetSize());
}

} // namespace Wexel::Serialization
