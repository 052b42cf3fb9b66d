#pragma once

namespace Wexel::Serialization {

class IWriteDataStream;
class IReadDataStream;

// An object that writes its persistent state into a data stream.
class ISerialize {
public:
    virtual bool SerializeTo(IWriteDataStream &stream) const = 0;
    virtual ~ISerialize() = default;
};

// An object that reads its persistent state back from a data stream; true when it was read.
class IDeSerialize {
public:
    virtual bool DeSerializeFrom(const IReadDataStream &stream) = 0;
    virtual ~IDeSerialize() = default;
};

// An object that can be both written and read back.
class ISerializable : public virtual ISerialize, public virtual IDeSerialize {};

// A serializable object whose class is known only at run time. GetTypeID gives the class
// identifier under which the class is registered with the object-factory registry, so the
// object can be recreated from a stored document; the text is static and never freed. A null
// identifier means the object cannot be stored polymorphically.
class ITypeSerializable : public virtual ISerializable {
public:
    virtual const char *GetTypeID() const = 0;
};

} // namespace Wexel::Serialization
