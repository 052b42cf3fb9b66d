#pragma once

#include "Wexel/Audio/Plugin/PluginSettings.h"

namespace Wexel::Audio::DSP {
class IFilter;
class IConstFilterProductInfo;
} // namespace Wexel::Audio::DSP

namespace Wexel::System {
class ITimerProvider;
} // namespace Wexel::System

namespace Wexel::Audio::Plugin {

class IPackageInfo;
class IPluginGUI;

// What a product gives the plug-in framework to build one plug-in instance from.
struct CPluginDefinition {
    // Ownership passes to the instance; an instance needs a DSP.
    DSP::IFilter *dsp = nullptr;
    // Ownership passes to the instance; may be null.
    IPluginGUI *gui = nullptr;
    // Output refreshes per second.
    double outputRefreshRate = 50.0;
    // Copied by the instance; may be null.
    const DSP::IConstFilterProductInfo *productInfo = nullptr;
    const IPackageInfo *packageInfo = nullptr;
    CPluginSettings settings;
    // What ticks the instance's watchdog (which refreshes the outputs once the host stops); not
    // owned, it must outlive the instance. Null: the instance's worker thread, the plug-ins' case.
    // A test ticks it by hand.
    System::ITimerProvider *watchdogTimers = nullptr;
};

} // namespace Wexel::Audio::Plugin
