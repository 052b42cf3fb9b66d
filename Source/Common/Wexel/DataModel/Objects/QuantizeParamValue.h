#pragma once

namespace Wexel::DataModel::Objects {

// Snaps a value to a parameter value type: the two-state types (0 boolean, 3 trigger) give min or
// max, whichever half of the range the value lies in; the integer type (1) rounds to the nearest
// integer, halves away from zero; the real type (2) and unknown types leave the value as it is.
// Integer and real values are not clamped to the range.
double QuantizeParamValue(double value, double min, double max, int type);

} // namespace Wexel::DataModel::Objects
