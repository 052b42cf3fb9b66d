/*
 * Chooses the printf format by parameter type, so 3.7 reads "4" as an integer and "3.70" as a
 * real.
 */
#include "Wexel/DataModel/Objects/FormatParamValue.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::DataModel::Objects {

Core::CString FormatParamValue(double value, int type) {
    const bool whole = type == ParamType::Boolean || type == ParamType::Integer || type == ParamType::Trigger;
    Core::CString text;
    text.Format(whole ? "%.0f" : "%.2f", value);
    return text;
}

} // namespace Wexel::DataModel::Objects
