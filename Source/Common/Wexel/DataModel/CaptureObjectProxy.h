#pragma once

#include "Wexel/Core/System/Threads/RefreshTime.h"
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

template <class IConst, class I>
class TICaptureObjectTimerProxy : public virtual TICaptureObjectProxy<IConst, I>,
                                  public virtual TIConstCaptureObjectTimerProxy<IConst> {};

} // namespace Wexel::DataModel
