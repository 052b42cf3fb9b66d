#pragma once

#include "Wexel/Core/Runtime/IdentifierMap.h"
#include "Wexel/Core/Serialization/DataStream.h"

namespace Wexel::Serialization {

class CIncrementalDataBuffer;

// A snapshot of a state that shares every value equal to its parent snapshot's (reference-counted entries),
// so successive snapshots of a large state cost only what changed. The undo history keeps its steps this way
// and replays the difference of two neighbouring snapshots as a differential stream.
class CIncrementalMemDataObject : public IReadWriteDataStream {
public:
    CIncrementalMemDataObject(const CIncrementalMemDataObject *parent, bool differential,
                              const Containers::IConstNamedAttributes *attributes);
    explicit CIncrementalMemDataObject(const Containers::IConstNamedAttributes *attributes = nullptr);
    CIncrementalMemDataObject(const CIncrementalMemDataObject &) = delete;
    CIncrementalMemDataObject &operator=(const CIncrementalMemDataObject &) = delete;
    ~CIncrementalMemDataObject() override;

    virtual bool Contains(const char *name) const;
    virtual void Clear();
    virtual bool Remove(const char *name);

    const CIncrementalMemDataObject *GetParent() const { return m_parent; }
    void SetParent(const CIncrementalMemDataObject *parent);
    bool IsUnchanged() const { return m_unchanged; }
    void ResetUnchanged() { m_unchanged = m_parent != nullptr; }
    void SetDifferential(bool differential) { m_differential = differential; }

    // Puts into out the values of to that differ from from; one must be the other's parent. Out becomes
    // differential when it leaves out a value of to.
    static bool MakeDifference(const CIncrementalMemDataObject &from, const CIncrementalMemDataObject &to,
                               CIncrementalMemDataObject &out);

    bool IsDifferential() const override { return m_differential; }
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
    const Containers::IConstNamedAttributes *GetAttributes() const override { return m_attributes; }

    bool WriteObject(const char *name, const ISerialize &source) override;
    bool WriteBinary(const char *name, const void *data, std::size_t size) override;
    bool WriteString(const char *name, const char *text) override;
    bool WriteDouble(const char *name, const double &value) override;
    bool WriteFloat(const char *name, const float &value) override;
    bool WriteInt64(const char *name, const std::int64_t &value) override;
    bool WriteInt(const char *name, const std::int32_t &value) override;
    bool WriteBool(const char *name, const bool &value) override;

    // The number of snapshots that hold the entry of name (0 when absent); sharing shows here.
    int GetShareCount(const char *name) const;

private:
    struct SEntry;
    const CIncrementalDataBuffer *Find(const char *name) const;
    const SEntry *FindEntry(const char *name) const;
    void Insert(const char *name, SEntry *entry);
    template <typename Equal, typename Write> bool WriteValue(const char *name, Equal equal, Write write);

    const CIncrementalMemDataObject *m_parent;
    Runtime::TIdentifierMap<SEntry *> m_entries;
    bool m_unchanged;
    bool m_differential;
    const Containers::IConstNamedAttributes *m_attributes;
};

} // namespace Wexel::Serialization
