/*
 * Compiles the listed wrapper specialisations here, by expanding the header's list a second time.
 */
#include "Wexel/DataModel/CaptureValueWrappers.h"

#include "Wexel/Core/Containers/Count.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/System/Threads/RefreshTime.h"
#include "Wexel/DataModel/Objects/CaptureParamConnection.h"
#include "Wexel/DataModel/Objects/CaptureParamLink.h"
#include "Wexel/DataModel/Objects/CaptureObjectTimerProxies.h"
#include "Wexel/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Wexel/DataModel/Reverse.h"

// The empty argument turns each entry into an instantiation definition.
WEXEL_CAPTURE_VALUE_WRAPPERS()
