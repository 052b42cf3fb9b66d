/*
 * Names the capture value wrappers by owner and value type, and keeps one list of the
 * specialisations that are compiled once. The aliases fix the information types, so a user gives
 * the owner and, for numbers, the value type. The list is a macro that takes the word to put
 * before each instantiation: the header expands it with extern, and one source file expands it
 * with nothing. Both expansions come from the same text, so an entry added or removed changes the
 * declaration and the definition together.
 */
#pragma once

#include "Wexel/DataModel/CaptureValueWrapper.h"

namespace Wexel::Core {
// Naming the owners is enough here: the read-only wrapper holds its owner as a pointer and passes
// it to the getter by reference, and neither needs the complete type. Code that builds a getter
// from an owner's member function must include that owner's own header.
class IConstCapture;
class IEnable;
class IRefreshTime;
// Declared as a template because the list uses two of its forms, int and double, each of which is
// a separate owner type with its own instantiation.
template <class T> class TIConstValue;
} // namespace Wexel::Core

namespace Wexel::Containers {
// The constant count is listed under the read-only wrapper and ICount under TCaptureValueWrapper,
// both with int as the value type.
class IConstCount;
class ICount;
} // namespace Wexel::Containers

namespace Wexel::DataModel {

// Listed only with the string kind, as is IObjectInfo, whereas the parameter information types are
// listed with both kinds.
class IConstObjectInfo;
class IObjectInfo;
class IReverse;
// The list instantiates this proxy over the curve, surface, string and custom property information
// types. Each is an owner of its own, so a proxy over a further information type needs another
// entry to be compiled here. Despite the Const in the name, these owners go with
// TCaptureValueWrapper and a bool.
template <class IInfo> class TConstCaptureObjectTimerProxy;

namespace Objects {
class CCaptureParamLink;
class CCaptureParamConnection;
// Also listed under TCaptureValueWrapper with a bool, not under the read-only wrapper.
class CConstCaptureParamTimerProxy;
class CCaptureParamTimerProxy;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
} // namespace Objects

// The wrappers over owners of the core and the data model, compiled once in
// this library; the subsystems that bring other owners instantiate theirs.
template <class Owner, class T>
using TConstCaptureParamWrapper = TConstCaptureValueWrapper<Owner, Objects::IConstParamInfo, Objects::CParamInfo, T>;
// TSet is separate from T so that a setter can take another type than the getter returns. The list
// below gives TCaptureValueWrapper four arguments and leaves the fifth to that template's own
// default. A use of this alias matches a listed entry only when its TSet equals that default; any
// other TSet names a different specialisation, which the including code instantiates itself.
template <class Owner, class T, class TSet = T>
using TCaptureParamWrapper = TCaptureValueWrapper<Owner, Objects::IConstParamInfo, Objects::CParamInfo, T, TSet>;
// The value type is fixed to const char *, so the owner alone selects the specialisation. An alias
// makes no new type: TConstCaptureStringWrapper<IConstObjectInfo> is the same class as the entry
// spelled out in the list, and so uses its compiled copy.
template <class Owner>
using TConstCaptureStringWrapper =
    TConstCaptureValueWrapper<Owner, Objects::IConstStringInfo, Objects::CStringInfo, const char *>;
// Offers no TSet, so the setter's type is the default of TCaptureValueWrapper. The list covers it
// for IParamInfo and IObjectInfo.
template <class Owner>
using TCaptureStringWrapper =
    TCaptureValueWrapper<Owner, Objects::IConstStringInfo, Objects::CStringInfo, const char *>;

} // namespace Wexel::DataModel

// Names are fully qualified because an explicit instantiation must stand in a namespace that
// encloses the template, and the macro is expanded at global scope. An entry matches only its
// exact arguments: TIConstValue<int> with int is covered, TIConstValue<int> with double is not. An
// owner may appear twice if another argument differs, as IConstParamInfo does with double and
// const char *, but a repeated entry would define one specialisation twice. Lines are joined
// before comments are removed, so a // comment inside the body would swallow the entries after it.
#define WEXEL_CAPTURE_VALUE_WRAPPERS(Mode)                                                                             \
    Mode template class Wexel::DataModel::TConstCaptureValueWrapper<Wexel::Core::IConstCapture,                        \
                                                                    Wexel::DataModel::Objects::IConstParamInfo,        \
                                                                    Wexel::DataModel::Objects::CParamInfo, bool>;      \
    Mode template class Wexel::DataModel::TConstCaptureValueWrapper<Wexel::Containers::IConstCount,                    \
                                                                    Wexel::DataModel::Objects::IConstParamInfo,        \
                                                                    Wexel::DataModel::Objects::CParamInfo, int>;       \
    Mode template class Wexel::DataModel::TConstCaptureValueWrapper<Wexel::Core::TIConstValue<int>,                    \
                                                                    Wexel::DataModel::Objects::IConstParamInfo,        \
                                                                    Wexel::DataModel::Objects::CParamInfo, int>;       \
    Mode template class Wexel::DataModel::TConstCaptureValueWrapper<Wexel::Core::TIConstValue<double>,                 \
                                                                    Wexel::DataModel::Objects::IConstParamInfo,        \
                                                                    Wexel::DataModel::Objects::CParamInfo, double>;    \
    Mode template class Wexel::DataModel::TConstCaptureValueWrapper<Wexel::DataModel::Objects::IConstParamInfo,        \
                                                                    Wexel::DataModel::Objects::IConstParamInfo,        \
                                                                    Wexel::DataModel::Objects::CParamInfo, double>;    \
    Mode template class Wexel::DataModel::TConstCaptureValueWrapper<                                                   \
        Wexel::DataModel::Objects::IConstParamInfo, Wexel::DataModel::Objects::IConstStringInfo,                       \
        Wexel::DataModel::Objects::CStringInfo, const char *>;                                                         \
    Mode template class Wexel::DataModel::TConstCaptureValueWrapper<                                                   \
        Wexel::DataModel::IConstObjectInfo, Wexel::DataModel::Objects::IConstStringInfo,                               \
        Wexel::DataModel::Objects::CStringInfo, const char *>;                                                         \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::Core::TValue<double>,                            \
                                                               Wexel::DataModel::Objects::IConstParamInfo,             \
                                                               Wexel::DataModel::Objects::CParamInfo, double>;         \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::Core::TValue<bool>,                              \
                                                               Wexel::DataModel::Objects::IConstParamInfo,             \
                                                               Wexel::DataModel::Objects::CParamInfo, bool>;           \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::DataModel::Objects::CCaptureParam,               \
                                                               Wexel::DataModel::Objects::IConstParamInfo,             \
                                                               Wexel::DataModel::Objects::CParamInfo, double>;         \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::Core::IEnable,                                   \
                                                               Wexel::DataModel::Objects::IConstParamInfo,             \
                                                               Wexel::DataModel::Objects::CParamInfo, bool>;           \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::DataModel::IReverse,                             \
                                                               Wexel::DataModel::Objects::IConstParamInfo,             \
                                                               Wexel::DataModel::Objects::CParamInfo, bool>;           \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::Core::IRefreshTime,                              \
                                                               Wexel::DataModel::Objects::IConstParamInfo,             \
                                                               Wexel::DataModel::Objects::CParamInfo, int>;            \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::Containers::ICount,                              \
                                                               Wexel::DataModel::Objects::IConstParamInfo,             \
                                                               Wexel::DataModel::Objects::CParamInfo, int>;            \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::DataModel::Objects::IParamInfo,                  \
                                                               Wexel::DataModel::Objects::IConstParamInfo,             \
                                                               Wexel::DataModel::Objects::CParamInfo, double>;         \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::DataModel::Objects::IParamInfo,                  \
                                                               Wexel::DataModel::Objects::IConstStringInfo,            \
                                                               Wexel::DataModel::Objects::CStringInfo, const char *>;  \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::DataModel::IObjectInfo,                          \
                                                               Wexel::DataModel::Objects::IConstStringInfo,            \
                                                               Wexel::DataModel::Objects::CStringInfo, const char *>;  \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::DataModel::Objects::CCaptureParamLink,           \
                                                               Wexel::DataModel::Objects::IConstParamInfo,             \
                                                               Wexel::DataModel::Objects::CParamInfo, bool>;           \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::DataModel::Objects::CCaptureParamConnection,     \
                                                               Wexel::DataModel::Objects::IConstParamInfo,             \
                                                               Wexel::DataModel::Objects::CParamInfo, bool>;           \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<                                                        \
        Wexel::DataModel::Objects::CConstCaptureParamTimerProxy, Wexel::DataModel::Objects::IConstParamInfo,           \
        Wexel::DataModel::Objects::CParamInfo, bool>;                                                                  \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<Wexel::DataModel::Objects::CCaptureParamTimerProxy,     \
                                                               Wexel::DataModel::Objects::IConstParamInfo,             \
                                                               Wexel::DataModel::Objects::CParamInfo, bool>;           \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<                                                        \
        Wexel::DataModel::TConstCaptureObjectTimerProxy<Wexel::DataModel::Objects::IConstCurveInfo>,                   \
        Wexel::DataModel::Objects::IConstParamInfo, Wexel::DataModel::Objects::CParamInfo, bool>;                      \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<                                                        \
        Wexel::DataModel::TConstCaptureObjectTimerProxy<Wexel::DataModel::Objects::IConstSurfaceInfo>,                 \
        Wexel::DataModel::Objects::IConstParamInfo, Wexel::DataModel::Objects::CParamInfo, bool>;                      \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<                                                        \
        Wexel::DataModel::TConstCaptureObjectTimerProxy<Wexel::DataModel::Objects::IConstStringInfo>,                  \
        Wexel::DataModel::Objects::IConstParamInfo, Wexel::DataModel::Objects::CParamInfo, bool>;                      \
    Mode template class Wexel::DataModel::TCaptureValueWrapper<                                                        \
        Wexel::DataModel::TConstCaptureObjectTimerProxy<Wexel::DataModel::Objects::IConstCustomPropertyInfo>,          \
        Wexel::DataModel::Objects::IConstParamInfo, Wexel::DataModel::Objects::CParamInfo, bool>;

// Expands to extern template declarations, so including files rely on the copies compiled in the
// library and must link with it. It has to follow the declarations above, since each entry names
// its owner. The last entry brings its own semicolon, so none is written here.
WEXEL_CAPTURE_VALUE_WRAPPERS(extern)
