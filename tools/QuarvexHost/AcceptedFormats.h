#pragma once

#include <strmif.h>

#include <ostream>
#include <string>

namespace QuarvexHost {

struct SAudioFormat;

// The audio formats a plug-in's input pin accepts, found by asking it (IPin::QueryAccept): listed
// for the user, or checked for an input file before the plug-in runs.

// Each of the host's encodings that the pin takes at the rates probed, and those it takes at none.
void ListAcceptedFormats(IPin *pin, std::ostream &out);

// Whether the plug-in's input pin takes the format of the input file; false, with why and what to
// do in error, when it does not. A plug-in without an input pin is left to the graph to report.
bool CheckAccepted(IBaseFilter *filter, const std::string &plugin, const std::string &input, const SAudioFormat &format,
                   std::string *error);

} // namespace QuarvexHost
