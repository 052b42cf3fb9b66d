/*
 * Implements a property value that has no state, so its class identifier alone decides both
 * identity and equality.
 */
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"

#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Runtime/StaticFactory.h"

namespace Wexel::DataModel::Objects {

const void *CEmptyDynamicPropertyValue::GetInterface(const char *interfaceId) const {
    return CoreUtilities::StrEqual(interfaceId, ClassID) ? this : nullptr;
}

void *CEmptyDynamicPropertyValue::GetInterface(const char *interfaceId) {
    return CoreUtilities::StrEqual(interfaceId, ClassID) ? this : nullptr;
}

// Nothing is written and DeSerializeFrom reads nothing; the two must stay in step, or whatever
// follows in the stream would be read from the wrong place.
bool CEmptyDynamicPropertyValue::SerializeTo(Serialization::IWriteDataStream &) const {
    return true;
}

bool CEmptyDynamicPropertyValue::DeSerializeFrom(const Serialization::IReadDataStream &) {
    return true;
}

bool CEmptyDynamicPropertyValue::IsEqual(const IDynamicPropertyValue &other) const {
    // Asks for the class identifier instead of casting, so a value that does not answer to it is
    // unequal.
    return other.GetInterface(ClassID) != nullptr;
}

} // namespace Wexel::DataModel::Objects

// Explicit instantiation emits the factory's members here for this class under the
// IDynamicPropertyValue interface, though nothing else in the file uses them.
template struct Wexel::Runtime::TStaticFactory<Wexel::DataModel::Objects::CEmptyDynamicPropertyValue,
                                               Wexel::DataModel::Objects::IDynamicPropertyValue>;
