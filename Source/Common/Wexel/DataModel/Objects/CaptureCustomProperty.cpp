/*
 * Copies a custom-property capture object through its virtual base, which a further derived class
 * must initialise itself.
 */
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"

namespace Wexel::DataModel::Objects {

CCaptureCustomProperty::CCaptureCustomProperty(const CCaptureCustomProperty &other) : TCaptureObject(other) {}

} // namespace Wexel::DataModel::Objects
