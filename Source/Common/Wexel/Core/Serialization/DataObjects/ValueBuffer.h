/*
 * Holds a single value as a kind code plus either a byte array or an owned nested object. A write
 * goes through Store, which drops the old value, records the kind and copies the new bytes;
 * derived buffers can instead hand over ready data with AdoptObject and AdoptBytes. A read first
 * compares the kind and then copies the data out, and the number comparisons are built on those
 * reads. Kind, bytes and object therefore have to change together.
 */
#pragma once

#include "Wexel/Core/Serialization/DataObjects/DataHolder.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/Serialization/DataObjects/ValueBytes.h"

#include <cstring>

namespace Wexel::Containers {
class IConstNamedAttributes;
}

namespace Wexel::Serialization {

// One typed value as the data buffers of the memory and incremental data objects hold it: nothing, a number,
// a text, bytes or a nested data object of class Object. A read succeeds only for the kind and width the value
// was written with; the two buffers differ in the code of 64-bit integers (Int64Kind) and in how they write a
// nested object. The members are instantiated explicitly beside each buffer, where Object is complete.
template <class Object, int Int64Kind> class TValueBuffer : public IDataHolder {
public:
    // kEmpty is the kind before the first write, and no typed read accepts it. Int64Kind must
    // differ from the codes listed here: with 4, for example, an eight-byte integer would pass for
    // a double, since kind and width would both match.
    enum EKind { kEmpty = -1, kObject = 0, kBool = 1, kInt = 2, kFloat = 3, kDouble = 4, kText = 5, kBinary = 6 };
    static constexpr int kInt64 = Int64Kind;

    // The buffer deletes m_object itself, so a member-wise copy would lead to the same object
    // being deleted twice.
    TValueBuffer(const TValueBuffer &) = delete;
    TValueBuffer &operator=(const TValueBuffer &) = delete;
    ~TValueBuffer() override;

    // A read that fails on the kind leaves its outputs untouched. The arrays handed out by
    // ReadBinary and ReadString are fresh copies that the caller has to release.
    bool ReadObject(IDeSerialize &target) const override;
    bool ReadBinary(void **newData, std::size_t *size) const override;
    bool ReadBinary(void **newData, int *size) const override;
    bool ReadString(char **newText) const override;
    bool ReadDouble(double *value) const override;
    bool ReadFloat(float *value) const override;
    bool ReadInt64(std::int64_t *value) const override;
    bool ReadInt(std::int32_t *value) const override;
    bool ReadBool(bool *value) const override;

    bool WriteBinary(const void *data, std::size_t size) override;
    bool WriteString(const char *text) override;
    bool WriteDouble(const double &value) override;
    bool WriteFloat(const float &value) override;
    bool WriteInt64(const std::int64_t &value) override;
    bool WriteInt(const std::int32_t &value) override;
    bool WriteBool(const bool &value) override;

    // Reads into memory of the caller, unlike the overloads above that allocate. When the buffer
    // is too small the result is false, but *size still changes to the count needed.
    virtual bool ReadBinary(void *buffer, std::size_t *size) const;
    virtual bool EqualsBinary(const void *data, std::size_t size) const;
    virtual bool EqualsString(const char *text) const;
    virtual bool EqualsDouble(const double &value) const;
    virtual bool EqualsFloat(const float &value) const;
    virtual bool EqualsInt64(const std::int64_t &value) const;
    virtual bool EqualsInt(const std::int32_t &value) const;
    virtual bool EqualsBool(const bool &value) const;

    int GetKind() const { return m_kind; }
    // The number of bytes held; for a nested object any non-zero count.
    std::size_t GetSize() const { return m_object ? 1 : m_bytes.GetSize(); }
    // The nested object of an object value, or null.
    const Object *GetObject() const { return m_object; }

protected:
    // A value of no kind holding size uninitialised bytes.
    TValueBuffer(std::size_t size, const Containers::IConstNamedAttributes *attributes);

    // Drops the bytes and the object but leaves m_kind as it is, so whoever calls it on a living
    // buffer must set the new kind straight after.
    void Free();
    // Copies the data after the old value is freed, so data must not point into the bytes held at
    // that moment.
    void Store(int kind, const void *data, std::size_t size);
    // Takes the object as the value; the buffer deletes it.
    void AdoptObject(Object *object);
    // Takes over an array made with new unsigned char[]; the caller must not release it
    // afterwards.
    void AdoptBytes(int kind, unsigned char *data, std::size_t size);
    // Needs the right kind and exactly sizeof(T) bytes; otherwise *value keeps what it had.
    template <typename T> bool ReadNumber(int kind, T *value) const { return m_kind == kind && m_bytes.Get(value); }
    const CValueBytes &GetBytes() const { return m_bytes; }
    Object *GetHeldObject() const { return m_object; }
    const Containers::IConstNamedAttributes *GetAttributes() const { return m_attributes; }

private:
    // At most one of m_bytes and m_object holds something, because Free empties both before either
    // is filled.
    int m_kind = kEmpty;
    CValueBytes m_bytes;
    Object *m_object = nullptr;
    // Only kept and handed on to derived classes; the buffer does not delete it.
    const Containers::IConstNamedAttributes *m_attributes;
};

// The kind stays kEmpty, so typed reads fail until a write, although GetSize already reports the
// given size.
template <class Object, int Int64Kind>
TValueBuffer<Object, Int64Kind>::TValueBuffer(std::size_t size, const Containers::IConstNamedAttributes *attributes)
    : m_bytes(size), m_attributes(attributes) {}

// The bytes would release themselves, but the nested object is a plain pointer and needs the
// delete in Free.
template <class Object, int Int64Kind> TValueBuffer<Object, Int64Kind>::~TValueBuffer() {
    Free();
}

template <class Object, int Int64Kind> void TValueBuffer<Object, Int64Kind>::Free() {
    m_bytes.Free();
    delete m_object;
    m_object = nullptr;
}

template <class Object, int Int64Kind>
void TValueBuffer<Object, Int64Kind>::Store(int kind, const void *data, std::size_t size) {
    Free();
    m_kind = kind;
    // Null data or size 0 leaves no bytes while the kind is still set, so an empty value of a kind
    // differs from no value at all.
    m_bytes.Assign(data, size);
}

// The object must not be the one already held, because Free deletes that one first. A null object
// gives a value of kind kObject that ReadObject refuses.
template <class Object, int Int64Kind> void TValueBuffer<Object, Int64Kind>::AdoptObject(Object *object) {
    Free();
    m_kind = kObject;
    m_object = object;
}

template <class Object, int Int64Kind>
void TValueBuffer<Object, Int64Kind>::AdoptBytes(int kind, unsigned char *data, std::size_t size) {
    Free();
    m_kind = kind;
    m_bytes.Adopt(data, size);
}

// The nested object is itself the stream the target reads from, so the result is that of the
// target's own reading.
template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::ReadObject(IDeSerialize &target) const {
    return m_kind == kObject && m_object && target.DeSerializeFrom(*m_object);
}

template <class Object, int Int64Kind>
bool TValueBuffer<Object, Int64Kind>::ReadBinary(void **newData, std::size_t *size) const {
    if (m_kind != kBinary)
        return false;
    // Bytes of length 0 are a valid value: the caller gets a null array, size 0 and true.
    m_bytes.CopyOut(newData, size);
    return true;
}

template <class Object, int Int64Kind>
bool TValueBuffer<Object, Int64Kind>::ReadBinary(void **newData, int *size) const {
    // The std::size_t count selects the allocating overload: newData matches void ** exactly,
    // which beats the conversion to void * of the read into a caller's buffer.
    std::size_t count = 0;
    if (!ReadBinary(newData, &count))
        return false;
    *size = static_cast<int>(count);
    return true;
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::ReadString(char **newText) const {
    if (m_kind != kText)
        return false;
    // The size counts the terminator and is not passed on. A text written from null comes back as
    // null with a true result.
    void *copy = nullptr;
    std::size_t size = 0;
    m_bytes.CopyOut(&copy, &size);
    *newText = static_cast<char *>(copy);
    return true;
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::ReadDouble(double *value) const {
    return ReadNumber(kDouble, value);
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::ReadFloat(float *value) const {
    return ReadNumber(kFloat, value);
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::ReadInt64(std::int64_t *value) const {
    // A value written by WriteInt has kind kInt and is refused here, even though the number would
    // fit.
    return ReadNumber(kInt64, value);
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::ReadInt(std::int32_t *value) const {
    return ReadNumber(kInt, value);
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::ReadBool(bool *value) const {
    // Booleans are stored as one byte of 0 or 1, so they are read as a byte and then converted.
    unsigned char byte = 0;
    if (!ReadNumber(kBool, &byte))
        return false;
    *value = byte != 0;
    return true;
}

template <class Object, int Int64Kind>
bool TValueBuffer<Object, Int64Kind>::ReadBinary(void *buffer, std::size_t *size) const {
    return m_kind == kBinary && m_bytes.CopyInto(buffer, size);
}

template <class Object, int Int64Kind>
bool TValueBuffer<Object, Int64Kind>::WriteBinary(const void *data, std::size_t size) {
    Store(kBinary, data, size);
    return true;
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::WriteString(const char *text) {
    // The terminator is stored too, which lets ReadString and EqualsString treat the bytes as a C
    // string: "abc" takes 4 bytes, "" takes 1 and null takes none.
    Store(kText, text, text ? std::strlen(text) + 1 : 0);
    return true;
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::WriteDouble(const double &value) {
    Store(kDouble, &value, sizeof value);
    return true;
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::WriteFloat(const float &value) {
    Store(kFloat, &value, sizeof value);
    return true;
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::WriteInt64(const std::int64_t &value) {
    Store(kInt64, &value, sizeof value);
    return true;
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::WriteInt(const std::int32_t &value) {
    Store(kInt, &value, sizeof value);
    return true;
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::WriteBool(const bool &value) {
    const unsigned char byte = value ? 1 : 0;
    Store(kBool, &byte, 1);
    return true;
}

template <class Object, int Int64Kind>
bool TValueBuffer<Object, Int64Kind>::EqualsBinary(const void *data, std::size_t size) const {
    return m_kind == kBinary && m_bytes.Equals(data, size);
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::EqualsString(const char *text) const {
    // A null text matches only a text written from null, not a stored "".
    return m_kind == kText && m_bytes.EqualsText(text);
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::EqualsDouble(const double &value) const {
    double held = 0;
    // Compares numbers, not bytes: 0.0 equals a held -0.0, while a held NaN equals nothing, not
    // even another NaN.
    return ReadDouble(&held) && held == value;
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::EqualsFloat(const float &value) const {
    float held = 0;
    return ReadFloat(&held) && held == value;
}

template <class Object, int Int64Kind>
bool TValueBuffer<Object, Int64Kind>::EqualsInt64(const std::int64_t &value) const {
    std::int64_t held = 0;
    return ReadInt64(&held) && held == value;
}

template <class Object, int Int64Kind>
bool TValueBuffer<Object, Int64Kind>::EqualsInt(const std::int32_t &value) const {
    std::int32_t held = 0;
    return ReadInt(&held) && held == value;
}

template <class Object, int Int64Kind> bool TValueBuffer<Object, Int64Kind>::EqualsBool(const bool &value) const {
    // Without a boolean held the read fails, so comparing with false does not succeed by way of
    // the initial value.
    bool held = false;
    return ReadBool(&held) && held == value;
}

} // namespace Wexel::Serialization
