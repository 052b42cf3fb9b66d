#pragma once

namespace Wexel::Audio::DSP {

// The host's transport (tempo, position, play state), given by the plug-in wrapper. Filters only
// pass it on to the contexts they build for their sub-filters; the wrapper defines its reading
// operations.
class ITransportInfo {
public:
    virtual ~ITransportInfo() = default;
};

} // namespace Wexel::Audio::DSP
