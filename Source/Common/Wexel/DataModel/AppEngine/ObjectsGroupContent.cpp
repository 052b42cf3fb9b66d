#include "Wexel/DataModel/AppEngine/ObjectsGroupContent.h"

#include "Wexel/DataModel/AppEngine/DictionaryWalk.h"
#include "Wexel/DataModel/AppEngine/ModelObjectValue.h"
#include "Wexel/DataModel/ObjectsGroup.h"

#include <string>
#include <vector>

namespace Wexel::AppEngine {

bool CObjectsGroupContentDeSerializer::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    // The identifiers are taken first and each member is looked up again: a listener of a value read may add
    // members to the group or remove them, the one being read included.
    std::vector<std::string> ids;
    ForEachObject(m_group.GetObjects(), [&](const char *id, Runtime::IDynamicObject &) { ids.emplace_back(id); });
    bool result = true;
    for (const std::string &id : ids)
        if (Runtime::IDynamicObject *object = m_group.GetObjects().Find(id.c_str()))
            result = DeSerializeDynamicObject(stream, id.c_str(), *object) && result;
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
