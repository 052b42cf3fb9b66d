#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel::DataModel::Objects {

// A value of a parameter type as plain text, without unit or template: two decimals for the real
// type (2) and every type above the trigger, none for the boolean (0), integer (1) and trigger (3)
// types, rounded as the C library's printf rounds.
Core::CString FormatParamValue(double value, int type);

} // namespace Wexel::DataModel::Objects
