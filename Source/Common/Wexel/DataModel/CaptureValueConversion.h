#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace Wexel::DataModel::CaptureValueConversion {

// Truncated toward zero; a NaN gives 0 and a number beyond the type's range the nearest limit.
template <class I> I ToInteger(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    if (value >= static_cast<double>(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}

// What a property that an owner's getter returns as T reads as through a wrapper whose value type
// is V: a number (booleans 1 and 0, enumerations by their number) or the owner's own text.
template <class V, class T> V ToWrappedValue(T value) {
    if constexpr (std::is_same_v<V, const char *>)
        return value;
    else if constexpr (std::is_enum_v<T>)
        return static_cast<double>(static_cast<std::underlying_type_t<T>>(value));
    else
        return static_cast<double>(value);
}

// What a value written to a wrapper becomes for an owner's setter that takes TSet: the nearest
// float, an integer truncated toward zero, false for 0 and NaN and true for every other number,
// the text pointer unchanged.
template <class TSet, class V> TSet ToPropertyValue(V value) {
    if constexpr (std::is_same_v<V, const char *>)
        return value;
    else if constexpr (std::is_same_v<TSet, bool>)
        return value != 0.0 && !std::isnan(value);
    else if constexpr (std::is_floating_point_v<TSet>)
        return static_cast<TSet>(value);
    else if constexpr (std::is_enum_v<TSet>)
        return static_cast<TSet>(ToInteger<std::underlying_type_t<TSet>>(value));
    else
        return ToInteger<TSet>(value);
}

} // namespace Wexel::DataModel::CaptureValueConversion
