#pragma once

#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Math {

// A constant value, possibly computed from other constants and functions. Held, cloned and
// stored like a curve.
class IConstant : public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char *InterfaceID = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";

    virtual double GetValue() const = 0;
    // A new object of the same class and state, owned by the caller.
    virtual IConstant *Clone() const = 0;
};

// The stored constant: one double, written and read under "value". The formula builders set a
// formula's named constants through SetValue.
class CConstant : public virtual IConstant {
public:
    static constexpr const char *ClassID = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";

    explicit CConstant(double value = 0.0) : m_value(value) {}

    void SetValue(double value) { m_value = value; }

    double GetValue() const override { return m_value; }
    IConstant *Clone() const override { return new CConstant(*this); }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // A missing value resets it to 0 on a full stream and keeps it on a differential one; the
    // result is then whether the stream is differential.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    double m_value;
};

} // namespace Wexel::Math
