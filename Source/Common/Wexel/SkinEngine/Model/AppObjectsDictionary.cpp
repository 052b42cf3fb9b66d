/*
 * Finds the objects of a skin model by identifier and type, and adds new ones with a report when
 * the identifier is taken. The typed getters all go through the Lookup template, which picks the
 * message log and the kind name and hands the search to the functions of ObjectLookup.h. Adding
 * goes through CDynamicObjectsDictionary, with the error message put on top here. A new kind of
 * object needs a kind name, an explicit instantiation and, if wanted, a getter.
 */
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Collection.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/SkinEngine/Model/ObjectLookup.h"

#include <string>
#include <type_traits>

namespace Wexel::AppEngine {

namespace {

using namespace DataModel::Objects;

// What a wrong-type message calls the kind a lookup wanted.
template <class T> const char *LookupKindName();
// The primary template has no body, so a kind without its own specialization fails to build
// instead of giving a vague message. The specializations must stand before Lookup, which uses
// them. The words end up in messages for the skin's author, so a failed GetParam speaks of a
// "parameter" and a failed GetConstParam of a "read only parameter".
template <> const char *LookupKindName<ICaptureParam>() {
    return "parameter";
}
template <> const char *LookupKindName<IConstCaptureParam>() {
    return "read only parameter";
}
template <> const char *LookupKindName<ICaptureCurve>() {
    return "curve";
}
template <> const char *LookupKindName<IConstCaptureCurve>() {
    return "read only curve";
}
template <> const char *LookupKindName<ICaptureSurface>() {
    return "surface";
}
template <> const char *LookupKindName<IConstCaptureSurface>() {
    return "read only surface";
}
template <> const char *LookupKindName<ICaptureString>() {
    return "string";
}
template <> const char *LookupKindName<IConstCaptureString>() {
    return "read only string";
}
template <> const char *LookupKindName<ICaptureCustomProperty>() {
    return "custom property";
}
template <> const char *LookupKindName<IConstCaptureCustomProperty>() {
    return "read only custom property";
}
// The interface is const, yet the name leaves out "read only": no lookup of a writable action
// exists here that it could be confused with. The parameter info below follows the same pattern.
template <> const char *LookupKindName<IConstAction>() {
    return "action";
}
template <> const char *LookupKindName<DataModel::IConstCollection>() {
    return "read only collection";
}
template <> const char *LookupKindName<Core::IEventProvider>() {
    return "event";
}
template <> const char *LookupKindName<IConstParamInfo>() {
    return "parameter info";
}

} // namespace

// One body serves every kind, so the rule for reporting is the same for all getters: the log is
// fetched only when errors are to be reported, and a null log is passed on otherwise. Callers that
// merely probe whether an identifier exists pass false.
template <class T> T *IConstAppObjectsDictionary::Lookup(const char *id, bool reportErrors) const {
    Core::IMessageLog *log = reportErrors ? GetMessageLog() : nullptr;
    // The choice has to be made at compile time: IDynamicObject has no kind name, and an ordinary
    // if would still instantiate LookupKindName for it and break the build. The search for a plain
    // dynamic object wants no particular kind, so it needs no such word.
    if constexpr (std::is_same_v<T, Runtime::IDynamicObject>)
        return FindDynamicObject(*this, id, log);
    else
        return FindObject<T>(*this, id, log, LookupKindName<T>());
}

// The body of Lookup is visible only in this source file, so other files can link only to the
// instantiations listed here. Calling Lookup with a type that is not in the list compiles
// elsewhere but fails at link time.
template ICaptureParam *IConstAppObjectsDictionary::Lookup<ICaptureParam>(const char *, bool) const;
template IConstCaptureParam *IConstAppObjectsDictionary::Lookup<IConstCaptureParam>(const char *, bool) const;
template ICaptureCurve *IConstAppObjectsDictionary::Lookup<ICaptureCurve>(const char *, bool) const;
template IConstCaptureCurve *IConstAppObjectsDictionary::Lookup<IConstCaptureCurve>(const char *, bool) const;
template ICaptureSurface *IConstAppObjectsDictionary::Lookup<ICaptureSurface>(const char *, bool) const;
template IConstCaptureSurface *IConstAppObjectsDictionary::Lookup<IConstCaptureSurface>(const char *, bool) const;
template ICaptureString *IConstAppObjectsDictionary::Lookup<ICaptureString>(const char *, bool) const;
template IConstCaptureString *IConstAppObjectsDictionary::Lookup<IConstCaptureString>(const char *, bool) const;
template ICaptureCustomProperty *IConstAppObjectsDictionary::Lookup<ICaptureCustomProperty>(const char *, bool) const;
template IConstCaptureCustomProperty *IConstAppObjectsDictionary::Lookup<IConstCaptureCustomProperty>(const char *,
                                                                                                      bool) const;
template IConstAction *IConstAppObjectsDictionary::Lookup<IConstAction>(const char *, bool) const;
template DataModel::IConstCollection *IConstAppObjectsDictionary::Lookup<DataModel::IConstCollection>(const char *,
                                                                                                      bool) const;
template Core::IEventProvider *IConstAppObjectsDictionary::Lookup<Core::IEventProvider>(const char *, bool) const;
template Runtime::IDynamicObject *IConstAppObjectsDictionary::Lookup<Runtime::IDynamicObject>(const char *, bool) const;
template IConstParamInfo *IConstAppObjectsDictionary::Lookup<IConstParamInfo>(const char *, bool) const;

// The getters give each kind a plain name, so that callers need not spell the template argument.
// They add no checks of their own: whatever Lookup returns is passed on, and the caller does not
// become the owner, as only a bare pointer is handed out.
ICaptureParam *IConstAppObjectsDictionary::GetParam(const char *id, bool reportErrors) const {
    return Lookup<ICaptureParam>(id, reportErrors);
}
IConstCaptureParam *IConstAppObjectsDictionary::GetConstParam(const char *id, bool reportErrors) const {
    return Lookup<IConstCaptureParam>(id, reportErrors);
}
ICaptureCurve *IConstAppObjectsDictionary::GetCurve(const char *id, bool reportErrors) const {
    return Lookup<ICaptureCurve>(id, reportErrors);
}
IConstCaptureCurve *IConstAppObjectsDictionary::GetConstCurve(const char *id, bool reportErrors) const {
    return Lookup<IConstCaptureCurve>(id, reportErrors);
}
ICaptureSurface *IConstAppObjectsDictionary::GetSurface(const char *id, bool reportErrors) const {
    return Lookup<ICaptureSurface>(id, reportErrors);
}
IConstCaptureSurface *IConstAppObjectsDictionary::GetConstSurface(const char *id, bool reportErrors) const {
    return Lookup<IConstCaptureSurface>(id, reportErrors);
}
ICaptureString *IConstAppObjectsDictionary::GetString(const char *id, bool reportErrors) const {
    return Lookup<ICaptureString>(id, reportErrors);
}
IConstCaptureString *IConstAppObjectsDictionary::GetConstString(const char *id, bool reportErrors) const {
    return Lookup<IConstCaptureString>(id, reportErrors);
}
ICaptureCustomProperty *IConstAppObjectsDictionary::GetCustomProperty(const char *id, bool reportErrors) const {
    return Lookup<ICaptureCustomProperty>(id, reportErrors);
}
IConstCaptureCustomProperty *IConstAppObjectsDictionary::GetConstCustomProperty(const char *id,
                                                                                bool reportErrors) const {
    return Lookup<IConstCaptureCustomProperty>(id, reportErrors);
}
IConstAction *IConstAppObjectsDictionary::GetAction(const char *id, bool reportErrors) const {
    return Lookup<IConstAction>(id, reportErrors);
}
// Lookup gives a pointer to non-const, and the const is added here on return, so users of this
// getter see the information as read only.
const IConstParamInfo *IConstAppObjectsDictionary::GetParamInfo(const char *id, bool reportErrors) const {
    return Lookup<IConstParamInfo>(id, reportErrors);
}
DataModel::IConstCollection *IConstAppObjectsDictionary::GetConstCollection(const char *id, bool reportErrors) const {
    return Lookup<DataModel::IConstCollection>(id, reportErrors);
}
Core::IEventProvider *IConstAppObjectsDictionary::GetEventProvider(const char *id, bool reportErrors) const {
    return Lookup<Core::IEventProvider>(id, reportErrors);
}
Runtime::IDynamicObject *IConstAppObjectsDictionary::GetObject(const char *id, bool reportErrors) const {
    return Lookup<Runtime::IDynamicObject>(id, reportErrors);
}

bool CAppObjectsDictionary::Add(const char *id, Runtime::IDynamicObject *object, int ownership) {
    // The message is composed before the insertion, so it does not depend on the id's characters
    // still being readable after the base class has handled the call. A null id gives an empty
    // text, since building a string from a null pointer is not allowed.
    const std::string text =
        id ? "'" + std::string(id) + "' : this object identifier already exists, use another identifier."
           : std::string();
    if (CDynamicObjectsDictionary::Add(id, object, ownership))
        return true;
    // Only a refusal with both an id and an object is reported as a duplicate; with either one
    // null the method just returns false, as the text about an existing identifier would not fit.
    // The object is compared with null here and never dereferenced.
    if (m_log && id && object)
        m_log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
    return false;
}

// Returning the former log lets a caller put in its own for a while and restore the old one
// afterwards with a second call. Null silences the message of Add. The pointer is kept as it is,
// so the log must stay alive until it is replaced.
Core::IMessageLog *CAppObjectsDictionary::SetMessageLog(Core::IMessageLog *log) {
    Core::IMessageLog *previous = m_log;
    m_log = log;
    return previous;
}

} // namespace Wexel::AppEngine
