#include "Wexel/DataModel/Objects/CaptureObjectTimerProxies.h"

WEXEL_TIMER_PROXY_KINDS()
