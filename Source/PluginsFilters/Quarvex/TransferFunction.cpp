/*
 * Shapes blocks of samples through the curve, rectification and quantisation, two values at a
 * time, and stores the function's settings. ShapeBlock takes the settings into a CLanes object,
 * has WithShapeKind pick the loop compiled for the steps that are switched on, and runs it over
 * the block. The results have to follow the scalar Shape, which also handles the last value of an
 * odd block. The mix is not applied here.
 */
#include "PluginsFilters/Quarvex/TransferFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"

namespace PluginsFilters {

double CTransferFunction::MaxValueForBitDepth(double bits) {
    const double whole = std::round(bits);
    // Written as a negation so that NaN, which fails every comparison, also ends up here. 31.5
    // bits round to 32 and switch quantisation off, while 31.4 give 2^30.
    if (!(whole < 32.0))
        return NoQuantisation;
    // The depth is raised to at least 1 before the conversion to int, so 0 or negative bits give a
    // maximum of 1; 8 bits give 128.
    return std::ldexp(1.0, static_cast<int>(whole < 1.0 ? 1.0 : whole) - 1);
}

namespace {

// std::trunc on each lane with SSE2 alone: below 2^52 the magnitude is rounded to an integer by
// adding and taking away 2^52, stepped down where that rounded up, and given the value's sign;
// from 2^52 on (and for infinities and NaN) a value is its own truncation.
DoubleLanes TruncLanes(DoubleLanes value) {
    const MaskLanes sign = SignsWhere(MaskLanes{-1, -1});
    const DoubleLanes magnitude = reinterpret_cast<DoubleLanes>(reinterpret_cast<MaskLanes>(value) & ~sign);
    const double Integral = 4503599627370496.0; // 2^52
    // Doubles from 2^52 to 2^53 are 1 apart, so the addition itself rounds: 2.7 becomes 3, and the
    // next line steps it down to 2. This needs strict floating-point evaluation; a compiler
    // allowed to reorder sums could cancel the constant.
    DoubleLanes whole = (magnitude + Integral) - Integral;
    whole = Select(whole > magnitude, whole - 1.0, whole);
    whole = FlipSigns(whole, reinterpret_cast<MaskLanes>(value) & sign);
    return Select(magnitude < Integral, whole, value);
}

} // namespace

// Shape on two values at once. A rectification of 1 and no quantisation leave the values alone:
// the loops leave those steps out.
class CTransferFunction::CLanes {
public:
    explicit CLanes(const CTransferFunction &function)
        : m_curve(function.m_responseCurve), m_rectify(function.m_rectify), m_maxValue(function.m_maxValue) {}

    bool IsSymmetric() const { return m_curve.IsSymmetric(); }
    bool IsRectifying() const { return m_rectify != 1.0; }
    bool IsQuantising() const { return m_maxValue > 0.0; }

    // The template arguments must match the three queries above, since a step whose flag is false
    // is not compiled in at all.
    template <bool Symmetric, bool Rectifying, bool Quantising>
    [[gnu::always_inline]] DoubleLanes Shape(DoubleLanes x) const {
        DoubleLanes r = m_curve.Evaluate<Symmetric>(x);
        if constexpr (Rectifying)
            r = Select(r < 0.0, r * m_rectify, r);
        if constexpr (Quantising) {
            // The sign is taken after rectification. With a maximum of 2 and a rectify of -1, -0.6
            // turns into 0.6, then 1.2 + 0.5 truncates to 1 and gives 0.5.
            const DoubleLanes half = Select(r >= 0.0, DoubleLanes{0.5, 0.5}, DoubleLanes{-0.5, -0.5});
            r = TruncLanes(m_maxValue * r + half) / m_maxValue;
        }
        return r;
    }

private:
    const CAsymWaveShapingFunction::CLanes m_curve;
    const double m_rectify;
    const double m_maxValue;
};

namespace {

// f(Symmetric, Rectifying, Quantising) with the three as types, for the loops of each kind.
template <class F> void WithShapeKind(bool symmetric, bool rectifying, bool quantising, F &&f) {
    const auto quantisingTo = [&](auto s, auto r) {
        if (quantising)
            f(s, r, std::true_type());
        else
            f(s, r, std::false_type());
    };
    const auto rectifyingTo = [&](auto s) {
        if (rectifying)
            quantisingTo(s, std::true_type());
        else
            quantisingTo(s, std::false_type());
    };
    if (symmetric)
        rectifyingTo(std::true_type());
    else
        rectifyingTo(std::false_type());
}

} // namespace

void CTransferFunction::ShapeBlock(double *values, int count) const {
    const CLanes lanes(*this);
    WithShapeKind(lanes.IsSymmetric(), lanes.IsRectifying(), lanes.IsQuantising(), [&](auto s, auto r, auto q) {
        for (int i = 0; i + 2 <= count; i += 2)
            StoreLanes(values + i, lanes.Shape<decltype(s)::value, decltype(r)::value, decltype(q)::value>(
                                       LoadLanes(values + i)));
    });
    // With 5 values the loop covers indices 0 to 3 and this line shapes index 4.
    if (count % 2 != 0)
        values[count - 1] = Shape(values[count - 1]);
}

// Here count is in pairs: the block holds 2 * count values, so there is no odd one left over.
void CTransferFunction::ShapeBlock(DoubleLanes *values, int count) const {
    const CLanes lanes(*this);
    WithShapeKind(lanes.IsSymmetric(), lanes.IsRectifying(), lanes.IsQuantising(), [&](auto s, auto r, auto q) {
        for (int i = 0; i < count; ++i)
            values[i] = lanes.Shape<decltype(s)::value, decltype(r)::value, decltype(q)::value>(values[i]);
    });
}

bool CTransferFunction::SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const {
    bool result = stream.WriteObject("responseCurve", m_responseCurve);
    result &= stream.WriteDouble("rectify", m_rectify);
    result &= stream.WriteDouble("maxValue", m_maxValue);
    return result;
}

// Reads straight into the members with no short circuit, so a false result can leave some settings
// replaced and others not.
bool CTransferFunction::DeSerializeFrom(const Wexel::Serialization::IReadDataStream &stream) {
    bool result = stream.ReadObject("responseCurve", m_responseCurve);
    result &= stream.ReadDouble("rectify", &m_rectify);
    result &= stream.ReadDouble("maxValue", &m_maxValue);
    return result;
}

} // namespace PluginsFilters

template struct Wexel::Runtime::TStaticFactory<PluginsFilters::CTransferFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<PluginsFilters::CTransferFunction>;
