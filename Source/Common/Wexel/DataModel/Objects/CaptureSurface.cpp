/*
 * Places a surface given at construction straight into the value cell, and leaves the cell
 * untouched for null.
 */
#include "Wexel/DataModel/Objects/CaptureSurface.h"

namespace Wexel::DataModel::Objects {

CCaptureSurface::CCaptureSurface(Math::IBinaryFunction *surface, bool owned) {
    if (surface)
        GetCell().Set(surface, owned);
}

CCaptureSurface::CCaptureSurface(const CCaptureSurface &other) : TCaptureObject(other) {}

} // namespace Wexel::DataModel::Objects
