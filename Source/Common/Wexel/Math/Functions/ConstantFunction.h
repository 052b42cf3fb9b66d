#pragma once

#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::Math {

// A flat curve: ignores its argument and returns one stored value. Formulas that reduce to a
// number, the defaults of curve objects and the gain filter's response use it.
class CConstantFunction : public virtual IFunction {
public:
    static constexpr const char *ClassID = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";

    explicit CConstantFunction(double value = 0.0) : m_value(value) {}

    void SetValue(double value) { m_value = value; }
    double GetValue() const { return m_value; }
    bool operator==(const CConstantFunction &other) const { return m_value == other.m_value; }
    bool operator!=(const CConstantFunction &other) const { return !(*this == other); }

    double Compute(double) const override { return m_value; }
    IFunction *Clone() const override { return new CConstantFunction(*this); }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    double m_value;
};

// A flat surface: ignores both arguments and returns one stored value.
class CConstantBinaryFunction : public virtual IBinaryFunction {
public:
    static constexpr const char *ClassID = "{D21815E0-885C-4996-B493-90E08E953055}";

    explicit CConstantBinaryFunction(double value = 0.0) : m_value(value) {}

    void SetValue(double value) { m_value = value; }
    double GetValue() const { return m_value; }
    bool operator==(const CConstantBinaryFunction &other) const { return m_value == other.m_value; }
    bool operator!=(const CConstantBinaryFunction &other) const { return !(*this == other); }

    double Compute(double, double) const override { return m_value; }
    IBinaryFunction *Clone() const override { return new CConstantBinaryFunction(*this); }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    double m_value;
};

} // namespace Wexel::Math
