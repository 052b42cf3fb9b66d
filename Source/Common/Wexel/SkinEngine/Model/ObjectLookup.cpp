/*
 * Finds objects by identifier and gives them through a wanted interface, logging why a lookup
 * failed. The typed functions all go through the FindObject template of the header, which calls
 * FindDynamicObject and then ReportWrongObjectType if the object lacks the interface, so a failed
 * lookup logs one message at most. Nothing here keeps state; the dictionary and the log come from
 * the caller.
 */
#include "Wexel/SkinEngine/Model/ObjectLookup.h"

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/Action.h"

#include <string>

namespace Wexel::AppEngine {

namespace {

// A null id becomes an empty text, since a std::string cannot be built from null. The id "volume"
// without an object gives "volume: Unknown identifier (object does not exist)."
void ReportLookupMiss(const char *id, Core::IMessageLog *log, const std::string &what) {
    if (log)
        log->AddMessage(Core::IMessageLog::kError, (std::string(id ? id : "") + what).c_str(), 0);
}

} // namespace

Runtime::IDynamicObject *FindDynamicObject(const Runtime::IConstDynamicObjectsDictionary &dictionary, const char *id,
                                           Core::IMessageLog *log) {
    Runtime::IDynamicObject *object = dictionary.Find(id);
    if (!object)
        ReportLookupMiss(id, log, ": Unknown identifier (object does not exist).");
    return object;
}

void ReportWrongObjectType(const char *id, Core::IMessageLog *log, const char *typeName) {
    ReportLookupMiss(id, log, std::string(": Unknown ") + typeName + " identifier (wrong object type).");
}

// ICaptureParam must name the same type as the TICaptureObject of double in the header's
// declaration, or the two would not match.
DataModel::Objects::ICaptureParam *FindParam(const Runtime::IConstDynamicObjectsDictionary &dictionary, const char *id,
                                             Core::IMessageLog *log, const char *typeName) {
    return FindObject<DataModel::Objects::ICaptureParam>(dictionary, id, log, typeName);
}

DataModel::Objects::ICaptureString *FindString(const Runtime::IConstDynamicObjectsDictionary &dictionary,
                                               const char *id, Core::IMessageLog *log, const char *typeName) {
    return FindObject<DataModel::Objects::ICaptureString>(dictionary, id, log, typeName);
}

DataModel::Objects::IConstCaptureParam *FindConstParam(const Runtime::IConstDynamicObjectsDictionary &dictionary,
                                                       const char *id, Core::IMessageLog *log, const char *typeName) {
    return FindObject<DataModel::Objects::IConstCaptureParam>(dictionary, id, log, typeName);
}

DataModel::Objects::IConstCaptureString *FindConstString(const Runtime::IConstDynamicObjectsDictionary &dictionary,
                                                         const char *id, Core::IMessageLog *log, const char *typeName) {
    return FindObject<DataModel::Objects::IConstCaptureString>(dictionary, id, log, typeName);
}

// With the type name "action", an object that is no action is reported as "Unknown action
// identifier".
DataModel::Objects::IConstAction *FindAction(const Runtime::IConstDynamicObjectsDictionary &dictionary, const char *id,
                                             Core::IMessageLog *log, const char *typeName) {
    return FindObject<DataModel::Objects::IConstAction>(dictionary, id, log, typeName);
}

} // namespace Wexel::AppEngine
