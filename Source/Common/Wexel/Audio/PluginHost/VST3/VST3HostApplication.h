#pragma once

#include "Platform/VST3/HostApplication.h"

namespace Wexel::Audio::VST3Host {

// The host object handed to every hosted VST3 plug-in: named "Vorlin's VST3 Host", it makes the
// messages and attribute lists that the plug-in's component and controller send each other.
class CVST3HostApplication : public Steinberg::Vst::HostApplication {
public:
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
};

} // namespace Wexel::Audio::VST3Host
