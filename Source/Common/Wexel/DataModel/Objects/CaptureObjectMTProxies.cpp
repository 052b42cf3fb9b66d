#include "Wexel/DataModel/Objects/CaptureObjectMTProxies.h"

WEXEL_MT_PROXY_KINDS()
