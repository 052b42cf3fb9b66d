/*
 * Gives a new curve capture object its first function: the caller's, or a clone of the shared
 * identity.
 */
#include "Wexel/DataModel/Objects/CaptureCurve.h"

#include "Wexel/Math/Functions/NamedFunction.h"

namespace Wexel::DataModel::Objects {

CCaptureCurve::CCaptureCurve(Math::IFunction *function, bool owned) {
    // The owned flag matters only for a given function; the clone is always owned.
    if (function)
        GetCell().Set(function, owned);
    else
        GetCell().Set(Math::GetSharedIdentityFunction()->Clone(), true);
}

CCaptureCurve::CCaptureCurve(const CCaptureCurve &other) : TCaptureObject(other) {}

} // namespace Wexel::DataModel::Objects
