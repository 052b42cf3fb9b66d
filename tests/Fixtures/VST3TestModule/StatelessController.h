#pragma once

#include "Fixtures/VST3TestModule/TestPlugin.h"

namespace VST3TestModule {

// The gain's controller as many plug-ins make theirs: it keeps no state of its own, takes its
// values from the component's state (setComponentState), and answers getState and setState with
// kNotImplemented.
class CStatelessController : public CTestPlugin {
public:
    explicit CStatelessController(const CPluginDescription &description);

    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream *state) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream *state) override;
};

} // namespace VST3TestModule
