#pragma once

#include "Wexel/Core/Containers/Iterator.h"
#include "Wexel/Core/Events/Value.h"

namespace Wexel::DataModel::Objects {

using IConstDoubleIterator = Containers::IConstIterator<Core::TIConstValue<double>>;

// A combining function of a parameter multiple link: reduces the values an iterator walks (from
// its start) to one number.
using MuxFunction = double (*)(IConstDoubleIterator &values);

namespace MuxFunctions {

// The largest, smallest and mean value, and their negations; 0 for no value.
double Max(IConstDoubleIterator &values);
double Min(IConstDoubleIterator &values);
double Mean(IConstDoubleIterator &values);
double NegatedMax(IConstDoubleIterator &values);
double NegatedMin(IConstDoubleIterator &values);
double NegatedMean(IConstDoubleIterator &values);
// Order tests: 1 when every value relates so to the one before it, else 0; a single value or
// none gives 1. In Equal a NaN counts as equal to anything.
double Increasing(IConstDoubleIterator &values);
double NonDecreasing(IConstDoubleIterator &values);
double Decreasing(IConstDoubleIterator &values);
double NonIncreasing(IConstDoubleIterator &values);
double Equal(IConstDoubleIterator &values);

} // namespace MuxFunctions

// The combining function a skin names: "max", "min", "mean", "-max", "-min", "-mean", "<", "<=",
// ">", ">=", "=" (exactly as written); the mean for any other text and for null.
MuxFunction GetMuxFunction(const char *name);

} // namespace Wexel::DataModel::Objects
