#pragma once

#include "Wexel/Core/Runtime/DynamicObjectsDictionary.h"

// The Win32 header names its ANSI GDI function through a macro of the name of one of the lookups.
#ifdef GetObject
#undef GetObject
#endif

namespace Wexel::Core {
class IMessageLog;
class IEventProvider;
} // namespace Wexel::Core

namespace Wexel::Math {
class IFunction;
class IBinaryFunction;
} // namespace Wexel::Math

namespace Wexel::DataModel {
template <class T, class IInfo> class TIConstCaptureObject;
template <class T, class IInfo> class TICaptureObject;
class IConstCollection;
namespace Objects {
class IConstAction;
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
class IDynamicPropertyValue;
} // namespace Objects
} // namespace Wexel::DataModel

namespace Wexel::AppEngine {

// The one way to reach a skin object by identifier: the dynamic objects dictionary, reporting to a
// message log.
class IConstAppObjectsDictionary : public virtual Runtime::IConstDynamicObjectsDictionary {
public:
    // Gives the previous log.
    virtual Core::IMessageLog *SetMessageLog(Core::IMessageLog *log) = 0;
    virtual Core::IMessageLog *GetMessageLog() const = 0;

    // The typed lookups: the object under the identifier through the interface wanted, or null.
    // With reportErrors, and when the dictionary has a log, a miss is reported as an error: the
    // identifier followed by ": Unknown identifier (object does not exist)." for an identifier
    // that names nothing (a null one included), or by ": Unknown <kind> identifier (wrong object
    // type)." for an object without the interface.
    template <class T> T *Lookup(const char *id, bool reportErrors) const;

    DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo> *GetParam(const char *id,
                                                                                      bool reportErrors) const;
    DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo> *
    GetConstParam(const char *id, bool reportErrors) const;
    DataModel::TICaptureObject<const Math::IFunction &, DataModel::Objects::IConstCurveInfo> *
    GetCurve(const char *id, bool reportErrors) const;
    DataModel::TIConstCaptureObject<const Math::IFunction &, DataModel::Objects::IConstCurveInfo> *
    GetConstCurve(const char *id, bool reportErrors) const;
    DataModel::TICaptureObject<const Math::IBinaryFunction &, DataModel::Objects::IConstSurfaceInfo> *
    GetSurface(const char *id, bool reportErrors) const;
    DataModel::TIConstCaptureObject<const Math::IBinaryFunction &, DataModel::Objects::IConstSurfaceInfo> *
    GetConstSurface(const char *id, bool reportErrors) const;
    DataModel::TICaptureObject<const char *, DataModel::Objects::IConstStringInfo> *GetString(const char *id,
                                                                                              bool reportErrors) const;
    DataModel::TIConstCaptureObject<const char *, DataModel::Objects::IConstStringInfo> *
    GetConstString(const char *id, bool reportErrors) const;
    DataModel::TICaptureObject<const DataModel::Objects::IDynamicPropertyValue &,
                               DataModel::Objects::IConstCustomPropertyInfo> *
    GetCustomProperty(const char *id, bool reportErrors) const;
    DataModel::TIConstCaptureObject<const DataModel::Objects::IDynamicPropertyValue &,
                                    DataModel::Objects::IConstCustomPropertyInfo> *
    GetConstCustomProperty(const char *id, bool reportErrors) const;
    DataModel::Objects::IConstAction *GetAction(const char *id, bool reportErrors) const;
    // A parameter's information record, published under "<id>.info".
    const DataModel::Objects::IConstParamInfo *GetParamInfo(const char *id, bool reportErrors) const;
    DataModel::IConstCollection *GetConstCollection(const char *id, bool reportErrors) const;
    Core::IEventProvider *GetEventProvider(const char *id, bool reportErrors) const;
    // Any object: never a wrong type.
    Runtime::IDynamicObject *GetObject(const char *id, bool reportErrors) const;
};

class IAppObjectsDictionary : public virtual IConstAppObjectsDictionary,
                              public virtual Runtime::IDynamicObjectsDictionary {};

// The skin model's dictionary: a refused duplicate identifier is reported to the log as an error
// (the first object stays and the document goes on loading).
class CAppObjectsDictionary : public virtual IAppObjectsDictionary, public Runtime::CDynamicObjectsDictionary {
public:
    explicit CAppObjectsDictionary(Core::IMessageLog *log = nullptr) : m_log(log) {}

    bool Add(const char *id, Runtime::IDynamicObject *object, int ownership) override;
    Core::IMessageLog *SetMessageLog(Core::IMessageLog *log) override;
    Core::IMessageLog *GetMessageLog() const override { return m_log; }

private:
    Core::IMessageLog *m_log;
};

} // namespace Wexel::AppEngine
