#include "Wexel/DataModel/AppEngine/ObjectsGroupContent.h"

#include "Wexel/DataModel/AppEngine/DictionaryWalk.h"
#include "Wexel/DataModel/AppEngine/ModelObjectValue.h"
#include "Wexel/DataModel/ObjectsGroup.h"

namespace Wexel::AppEngine {

bool CObjectsGroupContentDeSerializer::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    bool result = true;
    ForEachObject(m_group.GetObjects(), [&](const char *id, Runtime::IDynamicObject &object) {
        result = DeSerializeDynamicObject(stream, id, object) && result;
    });
    return result;
}

bool CObjectsGroupContentSerializer::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool result = true;
    ForEachObject(m_group.GetObjects(), [&](const char *id, const Runtime::IDynamicObject &object) {
        result = WriteObjectValue(stream, id, object) && result;
    });
    return result;
}

} // namespace Wexel::AppEngine
