#pragma once
// The six lookup tables of the framework under short names, and their storage as a plain vector.

#include "Wexel/Core/Containers/LookupTable.h"

#include <vector>

namespace LookupTableTest {

typedef Wexel::Core::TLookupTable<float, Wexel::Core::TNearestInterpolator<float, float>> FloatNearest;
typedef Wexel::Core::TLookupTable<float, Wexel::Core::TLinearInterpolator<float, float>> FloatLinear;
typedef Wexel::Core::TLookupTable<float, Wexel::Core::TConstrainedSplineInterpolator<float, float>> FloatSpline;
typedef Wexel::Core::TLookupTable<double, Wexel::Core::TNearestInterpolator<double, double>> DoubleNearest;
typedef Wexel::Core::TLookupTable<double, Wexel::Core::TLinearInterpolator<double, double>> DoubleLinear;
typedef Wexel::Core::TLookupTable<double, Wexel::Core::TConstrainedSplineInterpolator<double, double>> DoubleSpline;

// Every storage entry, guards included.
template <class Table> std::vector<typename Table::ValueType> Storage(const Table &table) {
    return std::vector<typename Table::ValueType>(table.GetData(),
                                                  table.GetData() + table.GetCount() + Table::kGuardEntries);
}

} // namespace LookupTableTest
