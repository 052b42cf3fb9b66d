/*
 * Builds the interfaces of proxies by joining existing ones through virtual inheritance; there is
 * no state or behaviour here. A read-only proxy is a capture object that can also be told to
 * update, a writable one adds the writing interface, and the timer kinds add a refresh period. The
 * aliases then fix the object type for five kinds of plain proxy, and the type information at the
 * end gives each alias a name and an identifier of its own. The timer kinds get neither alias nor
 * identifier here.
 */
#pragma once

#include "Wexel/Core/System/Threads/RefreshTime.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/ProxyValueUpdate.h"

namespace Wexel::DataModel {

// Capture objects that stand for an object of another thread: IConst is the read-only capture
// object interface they show, I the writable one. The timer kinds poll their object periodically.
template <class IConst> class TIConstCaptureObjectProxy : public virtual IConst, public virtual IProxyValueUpdate {};

template <class IConst, class I>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<IConst>, public virtual I {};

template <class IConst>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<IConst>,
                                       public virtual Core::IRefreshTime {};

// Both bases lead to TIConstCaptureObjectProxy<IConst>, and virtual inheritance makes that one
// shared base. TCaptureObjectTimerProxy relies on this: the reading functions it inherits from
// TConstCaptureObjectTimerProxy also serve this interface. With separate copies they would remain
// abstract here.
template <class IConst, class I>
class TICaptureObjectTimerProxy : public virtual TICaptureObjectProxy<IConst, I>,
                                  public virtual TIConstCaptureObjectTimerProxy<IConst> {};

} // namespace Wexel::DataModel

namespace Wexel::DataModel::Objects {

// The proxy interfaces of the five kinds.
using IConstCaptureParamProxy = TIConstCaptureObjectProxy<IConstCaptureParam>;
using IConstCaptureStringProxy = TIConstCaptureObjectProxy<IConstCaptureString>;
using IConstCaptureCurveProxy = TIConstCaptureObjectProxy<IConstCaptureCurve>;
using IConstCaptureSurfaceProxy = TIConstCaptureObjectProxy<IConstCaptureSurface>;
using IConstCaptureCustomPropertyProxy = TIConstCaptureObjectProxy<IConstCaptureCustomProperty>;
using ICaptureParamProxy = TICaptureObjectProxy<IConstCaptureParam, ICaptureParam>;
using ICaptureStringProxy = TICaptureObjectProxy<IConstCaptureString, ICaptureString>;
using ICaptureCurveProxy = TICaptureObjectProxy<IConstCaptureCurve, ICaptureCurve>;
using ICaptureSurfaceProxy = TICaptureObjectProxy<IConstCaptureSurface, ICaptureSurface>;
using ICaptureCustomPropertyProxy = TICaptureObjectProxy<IConstCaptureCustomProperty, ICaptureCustomProperty>;

} // namespace Wexel::DataModel::Objects

// The identifiers under which a proxy is asked for as a proxy rather than as the capture object it
// stands for.
#define WEXEL_PROXY_TYPE_INFO(Type, ID)                                                                                \
    template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::Type>::GetTypeName() const {   \
        return #Type;                                                                                                  \
    }                                                                                                                  \
    template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::Type>::GetTypeID() const {     \
        return ID;                                                                                                     \
    }

// An alias is only another name for its template instance, so each line specialises TTypeInfo for
// that instance, and a second alias of the same instance could not be listed too. The name
// returned is the alias as spelled here, for example "ICaptureParamProxy".
WEXEL_PROXY_TYPE_INFO(ICaptureParamProxy, "{A8AA2B66-EB69-4C72-9AC9-37369F16311C}")
WEXEL_PROXY_TYPE_INFO(IConstCaptureParamProxy, "{BAC12AE3-7DDA-424B-A108-5576161281A6}")
WEXEL_PROXY_TYPE_INFO(ICaptureStringProxy, "{F1B8BEA2-6A67-4A55-8861-D6F8FC80CB85}")
WEXEL_PROXY_TYPE_INFO(IConstCaptureStringProxy, "{38FB6757-9CDB-44F1-AAF0-873477AE0819}")
WEXEL_PROXY_TYPE_INFO(ICaptureCurveProxy, "{7DA8231B-9D60-4743-AF67-5D5DF1D40180}")
WEXEL_PROXY_TYPE_INFO(IConstCaptureCurveProxy, "{C4A61C8A-65F0-4933-8949-A12FDCE557FD}")
WEXEL_PROXY_TYPE_INFO(ICaptureSurfaceProxy, "{2492DF0E-0252-4F8E-9EBA-88F489CF775E}")
WEXEL_PROXY_TYPE_INFO(IConstCaptureSurfaceProxy, "{91338A77-B291-40CF-8C1F-05E09722D0B5}")
WEXEL_PROXY_TYPE_INFO(ICaptureCustomPropertyProxy, "{2224A92F-9E26-465A-910E-FEF1186B5FF1}")
WEXEL_PROXY_TYPE_INFO(IConstCaptureCustomPropertyProxy, "{EF6F657A-84DA-4B14-B207-16850C0956A4}")

#undef WEXEL_PROXY_TYPE_INFO
