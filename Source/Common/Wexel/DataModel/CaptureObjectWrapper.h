#pragma once

#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/DataModel/CaptureObject.h"

namespace Wexel::DataModel {

// A capture object computed from other objects that it follows and can be detached from.
template <class T, class IInfo>
class TIConstCaptureObjectWrapper : public virtual TIConstCaptureObject<T, IInfo>, public virtual Core::IDisconnect {};

template <class T, class IInfo>
class TICaptureObjectWrapper : public virtual TICaptureObject<T, IInfo>,
                               public virtual TIConstCaptureObjectWrapper<T, IInfo> {};

} // namespace Wexel::DataModel
