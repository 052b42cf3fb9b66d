/*
 * Writes a number to the shared cell only if ClampParamValue returns true.
 */
#include "Wexel/DataModel/Objects/MTCaptureParam.h"

namespace Wexel::DataModel::Objects {

void CMTCaptureParam::StoreValue(double value) {
    if (ClampParamValue(GetInfo(), value))
        GetCell().SetValue(value);
}

} // namespace Wexel::DataModel::Objects
