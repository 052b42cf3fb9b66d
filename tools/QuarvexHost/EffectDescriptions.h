#pragma once

#include "QuarvexHost/PluginParameters.h"

#include <string>
#include <vector>

namespace QuarvexHost {

// What a position from 0 to 1 stands for in each parameter of this project's own effect, which
// IMediaParamInfo cannot say (it gives every parameter the range 0 to 1 and no unit): the values at
// positions 0, 0.5 and 1 in the parameter's own unit, or every value's text for a switch or a short
// list. Read from the effect's own description, which the host is built with, for a plug-in whose
// parameters are exactly the effect's (the stereo or the mono build); empty for any other plug-in.
std::vector<std::string> DescribeOwnValues(const std::vector<SParameterInfo> &infos);

} // namespace QuarvexHost
