#pragma once
// A curve that counts its live instances, so that tests can tell which objects a holder deleted.

#include "Wexel/Math/Functions/Function.h"

namespace FunctionTest {

class CTrackedFunction : public virtual Wexel::Math::IFunction {
public:
    explicit CTrackedFunction(double value) : m_value(value) { ++s_alive; }
    CTrackedFunction(const CTrackedFunction &other) : m_value(other.m_value) { ++s_alive; }
    ~CTrackedFunction() override { --s_alive; }

    static int Alive() { return s_alive; }

    double Compute(double x) const override { return m_value * x; }
    Wexel::Math::IFunction *Clone() const override { return new CTrackedFunction(*this); }
    const char *GetTypeID() const override { return nullptr; }
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return true; }

private:
    double m_value;
    static inline int s_alive = 0;
};

} // namespace FunctionTest
