#pragma once

#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/Core/Runtime/DynamicObjectsDictionary.h"

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::DataModel {
template <class T, class IInfo> class TIConstCaptureObject;
template <class T, class IInfo> class TICaptureObject;
namespace Objects {
class IConstAction;
class IConstParamInfo;
class IConstStringInfo;
} // namespace Objects
} // namespace Wexel::DataModel

namespace Wexel::AppEngine {

// The typed lookups by identifier in any objects dictionary, for those that hold a dictionary and a
// log of their own (custom actions, the hosting of plug-ins) as for the skin model's dictionary: the
// object through the interface wanted, or null. A miss is reported to the log, when there is one,
// as an error: the identifier followed by ": Unknown identifier (object does not exist)." when it
// names nothing (a null identifier included), or by ": Unknown <type name> identifier (wrong object
// type)." when the object lacks the interface.
Runtime::IDynamicObject *FindDynamicObject(const Runtime::IConstDynamicObjectsDictionary &dictionary, const char *id,
                                           Core::IMessageLog *log);
void ReportWrongObjectType(const char *id, Core::IMessageLog *log, const char *typeName);

template <class T>
T *FindObject(const Runtime::IConstDynamicObjectsDictionary &dictionary, const char *id, Core::IMessageLog *log,
              const char *typeName) {
    Runtime::IDynamicObject *object = FindDynamicObject(dictionary, id, log);
    if (!object)
        return nullptr;
    T *found = Runtime::GetInterface<T>(*object);
    if (!found)
        ReportWrongObjectType(id, log, typeName);
    return found;
}

DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo> *
FindParam(const Runtime::IConstDynamicObjectsDictionary &dictionary, const char *id, Core::IMessageLog *log,
          const char *typeName);
DataModel::TICaptureObject<const char *, DataModel::Objects::IConstStringInfo> *
FindString(const Runtime::IConstDynamicObjectsDictionary &dictionary, const char *id, Core::IMessageLog *log,
           const char *typeName);
DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo> *
FindConstParam(const Runtime::IConstDynamicObjectsDictionary &dictionary, const char *id, Core::IMessageLog *log,
               const char *typeName);
DataModel::TIConstCaptureObject<const char *, DataModel::Objects::IConstStringInfo> *
FindConstString(const Runtime::IConstDynamicObjectsDictionary &dictionary, const char *id, Core::IMessageLog *log,
                const char *typeName);
DataModel::Objects::IConstAction *FindAction(const Runtime::IConstDynamicObjectsDictionary &dictionary, const char *id,
                                             Core::IMessageLog *log, const char *typeName);

} // namespace Wexel::AppEngine
